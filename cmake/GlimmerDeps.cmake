# Finds the system libraries and builds the pinned SQLCipher amalgamation.
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
pkg_check_modules(SDL2_IMAGE REQUIRED IMPORTED_TARGET SDL2_image)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
pkg_check_modules(ICU REQUIRED IMPORTED_TARGET icu-uc icu-i18n)
find_package(CURL REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(GTest REQUIRED)
find_package(Threads REQUIRED)
if(GLIMMER_BENCH)
  find_package(benchmark REQUIRED)
endif()

set(_sqlc "${GLIMMER_DEPS_DIR}/sqlcipher")
if(NOT EXISTS "${_sqlc}/sqlite3.c")
  message(FATAL_ERROR "SQLCipher sources missing in ${_sqlc}: run tools/setup/test.sh or tools/setup/play.sh, which fetch them")
endif()
add_library(sqlcipher STATIC "${_sqlc}/sqlite3.c")
target_include_directories(sqlcipher SYSTEM PUBLIC "${_sqlc}")
target_compile_definitions(sqlcipher
  PUBLIC SQLITE_HAS_CODEC SQLITE_TEMP_STORE=2
  PRIVATE SQLCIPHER_CRYPTO_OPENSSL HAVE_STDINT_H=1 HAVE_USLEEP=1 HAVE_FDATASYNC=1 _REENTRANT=1 SQLITE_THREADSAFE=1 SQLITE_DEFAULT_FOREIGN_KEYS=1
          SQLITE_OMIT_LOAD_EXTENSION SQLITE_DQS=0 SQLITE_EXTRA_INIT=sqlcipher_extra_init
          SQLITE_EXTRA_SHUTDOWN=sqlcipher_extra_shutdown)
# Third-party code: no project warnings, and no sanitizer instrumentation,
# which would only slow every test that touches storage.
target_compile_options(sqlcipher PRIVATE -w -O2 -fno-sanitize=all)
target_link_libraries(sqlcipher PUBLIC OpenSSL::Crypto Threads::Threads ${CMAKE_DL_LIBS} m)
