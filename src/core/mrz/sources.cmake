list(APPEND SELVANE_CORE_SOURCES
  mrz/MrzCheckDigit.cpp
  mrz/MrzUyruk.cpp
  mrz/TMrzCozucu.cpp
)
