# A static library made of every .cpp below the calling folder. Until a
# folder has sources the target is an interface library, so dependents can
# already link against it.
function(project_static_library name)
    cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    if(sources)
        add_library(${name} STATIC ${sources})
        set(scope PUBLIC)
    else()
        add_library(${name} INTERFACE)
        set(scope INTERFACE)
    endif()
    target_include_directories(${name} ${scope} ${PROJECT_SOURCE_DIR})
    if(ARG_DEPENDS)
        target_link_libraries(${name} ${scope} ${ARG_DEPENDS})
    endif()
endfunction()

# One GoogleTest executable made of every .cpp in the calling folder's
# subfolder `dir`. CTest runs it in a few shards rather than one process per
# test: starting a sanitized process costs more than most tests take.
function(project_test_executable name dir)
    cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
    if(NOT sources)
        return()
    endif()
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} GTest::gtest GTest::gtest_main)
    target_compile_definitions(${name} PRIVATE
        TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data")
    set(shards 4)
    math(EXPR last "${shards} - 1")
    foreach(index RANGE ${last})
        add_test(NAME ${name}.shard${index} COMMAND ${name} --gtest_brief=1)
        set_tests_properties(${name}.shard${index} PROPERTIES ENVIRONMENT
            "GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${index};QT_QPA_PLATFORM=offscreen")
    endforeach()
endfunction()
