list(APPEND SELVANE_CORE_SOURCES
  instance/InstanceClient.cpp
  instance/InstanceName.cpp
  instance/InstanceProtocol.cpp
  instance/InstanceServer.cpp
  instance/PeerCredentials.cpp
  instance/RuntimeFolder.cpp
)
