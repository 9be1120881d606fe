# qt_standard_project_setup turns moc on for every target, and each target's moc step costs about a
# second even when it finds nothing, once per test program. A target none of whose sources (nor the
# header beside each .cpp, which moc also reads) declares a meta-object or includes a .moc file has
# moc turned off. A class that needs moc later turns it back on by itself: the scan runs at every
# configure, and a changed source list configures again.

set(brelt_moc_pattern "(Q_OBJECT|Q_GADGET|Q_NAMESPACE|Q_NAMESPACE_EXPORT|QML_ELEMENT|#include[ \t]+\"(moc_[^\"]*\\.cpp|[^\"]*\\.moc)\")")

# Sets <out> to TRUE when <file> holds something moc must read.
function(brelt_file_needs_moc file out)
    set(${out} FALSE PARENT_SCOPE)
    if(NOT EXISTS ${file} OR IS_DIRECTORY ${file})
        return()
    endif()
    file(STRINGS ${file} hits REGEX "${brelt_moc_pattern}" LIMIT_COUNT 1)
    if(hits)
        set(${out} TRUE PARENT_SCOPE)
    endif()
endfunction()

function(brelt_moc_only_where_needed target)
    get_target_property(automoc ${target} AUTOMOC)
    get_target_property(imported ${target} IMPORTED)
    if(NOT automoc OR imported)
        return()
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    if(NOT sources)
        return()
    endif()
    foreach(source IN LISTS sources)
        # Generated sources (generator expressions, files of the build tree) are left to moc.
        if(source MATCHES "\\$<" OR source MATCHES "^${CMAKE_BINARY_DIR}/")
            return()
        endif()
        get_filename_component(path ${source} ABSOLUTE BASE_DIR ${source_dir})
        set(candidates ${path})
        if(path MATCHES "\\.cpp$")
            string(REGEX REPLACE "\\.cpp$" ".h" header ${path})
            list(APPEND candidates ${header})
        endif()
        foreach(candidate IN LISTS candidates)
            brelt_file_needs_moc(${candidate} needs)
            if(needs)
                return()
            endif()
        endforeach()
    endforeach()
    set_target_properties(${target} PROPERTIES AUTOMOC OFF)
endfunction()
