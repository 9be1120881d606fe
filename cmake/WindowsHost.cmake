# BreltPlayer.exe, cross-built with mingw-w64 as a build of its own (cmake/windows/) whenever the
# cross compiler is installed; scripts/setup installs it. Its tests run under wine (tests/host/windows/).
find_program(BRELT_MINGW_CXX NAMES x86_64-w64-mingw32-g++-posix x86_64-w64-mingw32-g++)
# One job by default: the sub-build runs beside the main build's own jobs.
set(BRELT_WINDOWS_JOBS 1 CACHE STRING "Parallel jobs of the Windows sub-build")
set(BRELT_WINDOWS_BUILD_DIR ${CMAKE_BINARY_DIR}/windows)

if(BRELT_MINGW_CXX)
    include(ExternalProject)
    set(launcher_args "")
    foreach(language C CXX)
        if(CMAKE_${language}_COMPILER_LAUNCHER)
            list(APPEND launcher_args "-DCMAKE_${language}_COMPILER_LAUNCHER:STRING=${CMAKE_${language}_COMPILER_LAUNCHER}")
        endif()
    endforeach()
    ExternalProject_Add(brelt_windows
        SOURCE_DIR ${CMAKE_SOURCE_DIR}/cmake/windows
        BINARY_DIR ${BRELT_WINDOWS_BUILD_DIR}
        CMAKE_GENERATOR Ninja
        CMAKE_CACHE_ARGS
            -DCMAKE_TOOLCHAIN_FILE:FILEPATH=${CMAKE_SOURCE_DIR}/cmake/windows/mingw-w64.cmake
            -DCMAKE_BUILD_TYPE:STRING=Release
            -DBRELT_SOURCE_DIR:PATH=${CMAKE_SOURCE_DIR}
            -DBRELT_APP_VERSION:STRING=${BRELT_APP_VERSION}
            -DBRELT_BUILD_NUMBER:STRING=${BRELT_BUILD_NUMBER}
            -DBRELT_COPYRIGHT:STRING=${BRELT_COPYRIGHT}
            ${launcher_args}
        BUILD_COMMAND ${CMAKE_COMMAND} --build ${BRELT_WINDOWS_BUILD_DIR} -j ${BRELT_WINDOWS_JOBS}
        # Its own build decides what is out of date.
        BUILD_ALWAYS ON
        INSTALL_COMMAND "")
endif()
