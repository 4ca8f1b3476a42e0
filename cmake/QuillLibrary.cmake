# One static library per subsystem folder: every source file under the folder
# belongs to it, so adding a class means adding its two files and nothing else.
function(quill_library name dir)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
    if(sources)
        add_library(${name} STATIC ${sources})
        target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
        quill_unity_by_folder(${name})
    else()
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    endif()
endfunction()

# Links a library's public dependencies whether it has sources yet or not.
function(quill_link name)
    get_target_property(kind ${name} TYPE)
    if(kind STREQUAL "INTERFACE_LIBRARY")
        target_link_libraries(${name} INTERFACE ${ARGN})
    else()
        target_link_libraries(${name} PUBLIC ${ARGN})
    endif()
endfunction()

# Unity builds: a target's sources compile in shared units, each of up to
# QUILL_UNITY_BATCH files from one folder, so that the headers the files of a
# folder have in common are read once per unit instead of once per file. The
# units follow from the folders alone: a new source file needs nothing but
# its own name, and lands in its folder's units. A file whose own compile
# settings differ, or that is marked SKIP_UNITY_BUILD_INCLUSION, compiles
# alone. -DQUILL_UNITY=OFF compiles every file alone (a check that each file
# includes what it uses).
option(QUILL_UNITY "Compile each target's sources in shared units per folder" ON)
set(QUILL_UNITY_BATCH 8 CACHE STRING "The most source files in one shared unit")

function(quill_unity_by_folder target)
    if(NOT QUILL_UNITY)
        return()
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    set(files)
    set(folders)
    foreach(src IN LISTS sources)
        if(NOT src MATCHES "\\.(cpp|c)$" OR src MATCHES "^\\$<")
            continue()
        endif()
        cmake_path(ABSOLUTE_PATH src BASE_DIRECTORY ${source_dir} NORMALIZE OUTPUT_VARIABLE path)
        cmake_path(GET path PARENT_PATH folder)
        file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${folder})
        # Files that take in a namespace at file scope share units only with
        # files that take in the same ones: two fixtures' namespaces
        # (each with its own helpers of the same names) would make their
        # names ambiguous in one unit.
        file(STRINGS ${path} directives REGEX "^using namespace [A-Za-z_:]+;")
        list(SORT directives)
        string(REGEX REPLACE "using namespace |;" "_" directives "${directives}")
        string(MAKE_C_IDENTIFIER "${folder}${directives}" folder)
        list(APPEND files ${path})
        list(APPEND folders ${folder})
        if(NOT DEFINED count_${folder})
            set(count_${folder} 0)
            set(index_${folder} 0)
        endif()
        math(EXPR count_${folder} "${count_${folder}} + 1")
    endforeach()
    # The files of a folder spread evenly over as few units as the batch
    # size allows: 9 files make units of 5 and 4, not of 8 and 1.
    list(LENGTH files total)
    if(total EQUAL 0)
        return()
    endif()
    math(EXPR last "${total} - 1")
    foreach(i RANGE ${last})
        list(GET files ${i} path)
        list(GET folders ${i} folder)
        set(index ${index_${folder}})
        math(EXPR index_${folder} "${index} + 1")
        math(EXPR units "(${count_${folder}} + ${QUILL_UNITY_BATCH} - 1) / ${QUILL_UNITY_BATCH}")
        math(EXPR unit "${index} * ${units} / ${count_${folder}}")
        set_source_files_properties(${path} TARGET_DIRECTORY ${target} PROPERTIES UNITY_GROUP ${folder}_${unit})
    endforeach()
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
    # In a shared unit every file but the unit's own is an included one, for
    # which GCC warns about each class that derives from or holds a type of
    # the file's anonymous namespace (every test fixture's tests): noise that
    # would bury the warnings that matter.
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
endfunction()
