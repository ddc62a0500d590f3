list(APPEND SELVANE_CORE_SOURCES
  notice/OperatorQuestions.cpp
  notice/TransientMessage.cpp
)
