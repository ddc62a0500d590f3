list(APPEND SELVANE_CORE_SOURCES
  transliteration/Latin5Charset.cpp
  transliteration/LatinTransliterator.cpp
  transliteration/TransliterationOffer.cpp
  transliteration/UnwritableCharacters.cpp
)
