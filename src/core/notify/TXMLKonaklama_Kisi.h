/*
 * Declares a guest element with a getter and a setter for each of 25 attributes, overriding
 * IXMLKonaklamaJ_Kisi, all stored in a single XmlAttributeList indexed by the private enum. xml()
 * returns the element alone, and appendXml() writes it into a caller's buffer, which is how
 * TXMLKonaklama serialises its children. The class is final, and the root holds each instance
 * through a unique_ptr.
 */
#pragma once
#include "notify/IXMLKonaklamaJ_Kisi.h"
#include "notify/XmlAttributeList.h"

// A guest element "Kisi"; its attributes are written in the fixed order of the notification format,
// whatever order they were set in.
class TXMLKonaklama_Kisi final : public IXMLKonaklamaJ_Kisi {
public:
    // Binds m_attributes to the static name table, so every attribute starts unset.
    TXMLKonaklama_Kisi();
    // Getters read back the stored text unchanged; escaping applies only to the XML output.
    QString SiraNo() const override;
    QString TCKimlikNo() const override;
    QString Adi() const override;
    QString Soyadi() const override;
    QString BabaAdi() const override;
    QString AnaAdi() const override;
    QString DogumYeri() const override;
    QString DogumTarihi() const override;
    QString Uyrugu() const override;
    QString KimlikBelgesiTuru() const override;
    QString KimlikSeriNo() const override;
    QString NufusaKayitliOlduguIl() const override;
    QString NufusaKayitliOlduguIlce() const override;
    QString NufusaKayitliOlduguMahalle() const override;
    QString NufusCilt() const override;
    QString NufusAileSira() const override;
    QString NufusSiraNo() const override;
    QString Cinsiyet() const override;
    QString MedeniHali() const override;
    QString Isi() const override;
    QString IkametAdresi() const override;
    QString GelisTarihi() const override;
    QString AyrilisTarihi() const override;
    QString VerilenOdaNo() const override;
    QString AracPlakaNo() const override;

    // A setter marks its attribute as present in the XML from then on, even for an empty value.
    void setSiraNo(const QString &value) override;
    void setTCKimlikNo(const QString &value) override;
    void setAdi(const QString &value) override;
    void setSoyadi(const QString &value) override;
    void setBabaAdi(const QString &value) override;
    void setAnaAdi(const QString &value) override;
    void setDogumYeri(const QString &value) override;
    void setDogumTarihi(const QString &value) override;
    void setUyrugu(const QString &value) override;
    void setKimlikBelgesiTuru(const QString &value) override;
    void setKimlikSeriNo(const QString &value) override;
    void setNufusaKayitliOlduguIl(const QString &value) override;
    void setNufusaKayitliOlduguIlce(const QString &value) override;
    void setNufusaKayitliOlduguMahalle(const QString &value) override;
    void setNufusCilt(const QString &value) override;
    void setNufusAileSira(const QString &value) override;
    void setNufusSiraNo(const QString &value) override;
    void setCinsiyet(const QString &value) override;
    void setMedeniHali(const QString &value) override;
    void setIsi(const QString &value) override;
    void setIkametAdresi(const QString &value) override;
    void setGelisTarihi(const QString &value) override;
    void setAyrilisTarihi(const QString &value) override;
    void setVerilenOdaNo(const QString &value) override;
    void setAracPlakaNo(const QString &value) override;

    // Returns the element's text on its own, built through appendXml() into a fresh string.
    QString xml() const override;
    // Appends the element to out, so that the root builds its text in one buffer.
    void appendXml(QString &out) const;

private:
    // Each member is the position of its name in kisiAttributeNames in the .cpp. The order, not
    // just the count, must agree, since the static_assert checks only the count.
    enum Attribute : std::size_t {
        AttrSiraNo,
        AttrTCKimlikNo,
        AttrAdi,
        AttrSoyadi,
        AttrBabaAdi,
        AttrAnaAdi,
        AttrDogumYeri,
        AttrDogumTarihi,
        AttrUyrugu,
        AttrKimlikBelgesiTuru,
        AttrKimlikSeriNo,
        AttrNufusaKayitliOlduguIl,
        AttrNufusaKayitliOlduguIlce,
        AttrNufusaKayitliOlduguMahalle,
        AttrNufusCilt,
        AttrNufusAileSira,
        AttrNufusSiraNo,
        AttrCinsiyet,
        AttrMedeniHali,
        AttrIsi,
        AttrIkametAdresi,
        AttrGelisTarihi,
        AttrAyrilisTarihi,
        AttrVerilenOdaNo,
        // Must stay the last member, because the static_assert derives the name count from it.
        AttrAracPlakaNo,
    };

    // Holds 25 optional values; a slot left empty means the attribute is omitted from the XML.
    XmlAttributeList m_attributes;
};
