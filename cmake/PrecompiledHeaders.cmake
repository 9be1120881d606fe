# Two precompiled headers (cmake/precompiled/): one for the code of the application, one for the
# tests. brelt_finish_targets(), called once every target exists, lets each target that links the
# layers reuse the matching one. They are built with the flags those targets share
# (QT_NO_KEYWORDS, position-independent code, the sanitizers when on).

function(brelt_add_precompiled name header)
    add_library(${name} OBJECT ${CMAKE_SOURCE_DIR}/cmake/precompiled/Precompiled.cpp)
    target_link_libraries(${name} PRIVATE
        Qt6::Core Qt6::Gui Qt6::Qml Qt6::Quick Qt6::Network Qt6::Concurrent Qt6::DBus
        QCoro6::Core QCoro6::Network QCoro6::Qml QCoro6::Quick ${ARGN})
    target_compile_definitions(${name} PRIVATE QT_NO_KEYWORDS)
    target_precompile_headers(${name} PRIVATE ${CMAKE_SOURCE_DIR}/cmake/precompiled/${header})
endfunction()

if(BRELT_PRECOMPILED_HEADERS)
    brelt_add_precompiled(brelt_precompiled_app Application.h)
    if(BRELT_BUILD_TESTS)
        find_package(GTest REQUIRED)
        find_package(Qt6 REQUIRED COMPONENTS Test QuickTest)
        brelt_add_precompiled(brelt_precompiled_tests Tests.h GTest::gtest GTest::gmock)
        # Qt Test's and Qt Quick Test's headers without their definitions: they define the build
        # folder of each target, which would differ from the one the header was built with and so
        # refuse it.
        target_include_directories(brelt_precompiled_tests PRIVATE
            $<TARGET_PROPERTY:Qt6::Test,INTERFACE_INCLUDE_DIRECTORIES>
            $<TARGET_PROPERTY:Qt6::QuickTest,INTERFACE_INCLUDE_DIRECTORIES>)
        target_compile_definitions(brelt_precompiled_tests PRIVATE QT_TESTLIB_LIB QT_QUICKTEST_LIB)
        target_compile_options(brelt_precompiled_tests PRIVATE ${BRELT_TEST_OPTIMIZATION})
    endif()
endif()

# Sets <out> to TRUE when <target> links <wanted> (one of a list), directly or through targets of
# this project.
function(brelt_target_links target wanted out)
    set(${out} FALSE PARENT_SCOPE)
    if(target IN_LIST wanted)
        set(${out} TRUE PARENT_SCOPE)
        return()
    endif()
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
        get_target_property(links ${target} INTERFACE_LINK_LIBRARIES)
    else()
        get_target_property(links ${target} LINK_LIBRARIES)
    endif()
    if(NOT links)
        return()
    endif()
    foreach(link IN LISTS links)
        if(link IN_LIST wanted)
            set(${out} TRUE PARENT_SCOPE)
            return()
        endif()
        if(TARGET ${link} AND NOT link MATCHES "::")
            get_target_property(imported ${link} IMPORTED)
            if(NOT imported)
                brelt_target_links(${link} "${wanted}" linked)
                if(linked)
                    set(${out} TRUE PARENT_SCOPE)
                    return()
                endif()
            endif()
        endif()
    endforeach()
endfunction()

# Called once every target exists: moc runs only where it finds something, the tests' own code
# takes the tests' optimisation, and the targets built on the layers reuse the matching precompiled
# header.
function(brelt_finish_targets)
    brelt_collect_targets(${CMAKE_SOURCE_DIR} targets)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$"
                OR target MATCHES "^brelt_precompiled_")
            continue()
        endif()
        brelt_moc_only_where_needed(${target})
        # Only code built on the layers has their flags (QT_NO_KEYWORDS above all).
        brelt_target_links(${target} brelt_platform on_layers)
        if(NOT on_layers)
            continue()
        endif()
        brelt_target_links(${target} "GTest::gtest;GTest::gmock;brelt_test_support" is_test)
        if(is_test)
            target_compile_options(${target} PRIVATE ${BRELT_TEST_OPTIMIZATION})
        endif()
        if(NOT BRELT_PRECOMPILED_HEADERS)
            continue()
        endif()
        if(is_test AND TARGET brelt_precompiled_tests)
            target_precompile_headers(${target} REUSE_FROM brelt_precompiled_tests)
        else()
            target_precompile_headers(${target} REUSE_FROM brelt_precompiled_app)
        endif()
    endforeach()
endfunction()
