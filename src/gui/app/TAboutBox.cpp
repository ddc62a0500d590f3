/*
 * Builds the modal "Hakkında" dialog as one column: the program name in a larger bold font, the
 * version, a wrapped description of what the program does, and a single "Tamam" button that
 * accepts and closes it.
 */
#include "app/TAboutBox.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TAboutBox::TAboutBox(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Hakkında"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    auto *name = new QLabel(QStringLiteral("Selvane"), this);
    // The name's font starts from the label's own font and grows by eight points, so it follows
    // the desktop font size instead of using a fixed size.
    QFont big = name->font();
    big.setPointSize(big.pointSize() + 8);
    big.setBold(true);
    name->setFont(big);
    layout->addWidget(name);
    // SELVANE_VERSION has to expand to a string literal, because QStringLiteral only accepts one.
    layout->addWidget(new QLabel(QStringLiteral("Sürüm %1").arg(QStringLiteral(SELVANE_VERSION)), this));
    auto *description = new QLabel(
        QStringLiteral("Küçük konaklama işletmeleri için misafir kayıt programı.\n\n"
                       "Tesisleri ve odaları tanımlar, misafirlerin kimlik bilgilerini kaydeder, "
                       "çıkışlarını işler, listeler ve yazdırır. Her gün, etkin her tesis için "
                       "kimlik bildirim XML dosyasını Emniyet (AKBS) veya Jandarma (JKBS) "
                       "programının izlediği klasöre yazar."),
        this);
    description->setWordWrap(true);
    // A wrapped label needs a width floor; without one, the layout may make it narrow and very
    // tall.
    description->setMinimumWidth(380);
    layout->addWidget(description);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("Tamam"), QDialogButtonBox::AcceptRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}
