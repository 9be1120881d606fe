# Box database (SQLite) and secure storage (AES-256-GCM file, its key in the system keychain reached
# through the secure storage plug-in).
find_package(SQLite3 REQUIRED)
find_package(OpenSSL 3 REQUIRED COMPONENTS Crypto)

list(APPEND BRELT_APP_SOURCES
    platform/Box.cpp platform/Box.h
    platform/BoxDatabase.cpp platform/BoxDatabase.h
    platform/BoxError.h
    platform/BoxFile.cpp platform/BoxFile.h
    platform/BoxSlot.h
    platform/BoxWriter.cpp platform/BoxWriter.h
    platform/SecureStorage.cpp platform/SecureStorage.h
    platform/SecureStorageCipher.cpp platform/SecureStorageCipher.h
    platform/SecureStorageError.h
    platform/SecureStorageKeychain.cpp platform/SecureStorageKeychain.h
)
list(APPEND BRELT_APP_LIBRARIES SQLite::SQLite3 OpenSSL::Crypto)
