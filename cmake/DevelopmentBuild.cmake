# Settings that keep the build short where they change nothing the program does. Every one can be
# turned back for a build that needs it (see README, "Building fast while developing").

# Line tables by default: backtraces, sanitizer reports and profilers still name file and line,
# while objects are a third of the size and the sixty test programs link in a fraction of the time.
# A build whose debugger must show variables takes -DBRELT_DEBUG_INFO=full.
set(BRELT_DEBUG_INFO "lines" CACHE STRING "Debug information: full (-g), lines (-g1) or none (-g0)")
set_property(CACHE BRELT_DEBUG_INFO PROPERTY STRINGS full lines none)
if(BRELT_DEBUG_INFO STREQUAL "lines")
    set(brelt_debug_flag -g1)
elseif(BRELT_DEBUG_INFO STREQUAL "none")
    set(brelt_debug_flag -g0)
elseif(BRELT_DEBUG_INFO STREQUAL "full")
    set(brelt_debug_flag -g)
else()
    message(FATAL_ERROR "BRELT_DEBUG_INFO is full, lines or none, not '${BRELT_DEBUG_INFO}'")
endif()
foreach(language C CXX)
    foreach(config RELWITHDEBINFO DEBUG)
        string(REGEX REPLACE "(^| )-g( |$)" "\\1${brelt_debug_flag}\\2"
            CMAKE_${language}_FLAGS_${config} "${CMAKE_${language}_FLAGS_${config}}")
    endforeach()
endforeach()

# lld links a test program against the layer archives in about half the time of ld.bfd.
option(BRELT_LLD "Link with lld when it is installed" ON)
find_program(BRELT_LLD_PROGRAM ld.lld)
if(BRELT_LLD AND BRELT_LLD_PROGRAM AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    add_link_options(-fuse-ld=lld)
endif()

# A layer's moc and the compilation of its sources need nothing built by the layers below it (their
# headers are sources, not outputs), so they need not wait for those layers' archives: the layers
# then compile side by side instead of one after the other.
set(CMAKE_AUTOGEN_ORIGIN_DEPENDS OFF)

# Parsing the Qt, QCoro and GoogleTest headers is most of the time of a translation unit here, so
# they are parsed once: one precompiled header for the application's code and one for the tests,
# shared by every target that links the layers (brelt_finish_targets, called once all targets
# exist). A header left out of a file's includes then still compiles here: a build with
# -DBRELT_PRECOMPILED_HEADERS=OFF shows it.
option(BRELT_PRECOMPILED_HEADERS "Share precompiled Qt, QCoro and GoogleTest headers between targets" ON)

# A test program's files compile as one translation unit (in batches of eight): each file of its
# own would parse and instantiate the same GoogleTest and Qt templates again, and test files are
# most of what the build compiles. Helpers in a file's anonymous namespace share it with the other
# files of their program, so two files of one program do not name a helper alike.
option(BRELT_UNITY_BUILD_TESTS "Compile each test program's files together" ON)

# qmlcachegen turns the module's bindings into C++ by default, which the compiler then takes most
# of a second per QML file over. Byte code alone runs the same bindings through the QML engine (its
# interpreter and JIT), and is what a QML file gets anyway wherever qmlcachegen cannot compile a
# binding. A build for users can turn the C++ back on.
option(BRELT_QML_NATIVE_CODE "Compile the QML bindings to C++ (otherwise to byte code only)" OFF)

# The test programs' own code is compiled without optimisation: the optimiser is more than half of
# the time of a test file, and what the tests exercise (the layers, the fakes) keeps the build's
# optimisation. The precompiled header of the tests is built the same way (clang refuses one built
# at another level).
set(BRELT_TEST_OPTIMIZATION -O0 CACHE STRING "Optimisation of the test programs' own code")

option(BRELT_UNITY_BUILD_LAYERS "Compile the layers' files a few to a unit" ON)
set(BRELT_UNITY_BATCH_SIZE 6 CACHE STRING "Files of one folder in a unit of a layer")
