list(APPEND SELVANE_CORE_SOURCES
  notify/ClientFolderRisk.cpp
  notify/ExportOutcome.cpp
  notify/FacilityDelivery.cpp
  notify/IncompleteGuestRows.cpp
  notify/Iso88599Codec.cpp
  notify/KonaklamaDocument.cpp
  notify/NotificationDates.cpp
  notify/NotificationFileWriter.cpp
  notify/PresentGuestsByCode.cpp
  notify/PresentGuestsPerCode.cpp
  notify/TXMLKonaklama.cpp
  notify/TXMLKonaklama_Kisi.cpp
  notify/XmlAttributeList.cpp
  notify/XmlKaydet.cpp
)
