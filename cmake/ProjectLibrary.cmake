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

# A Qt Widgets library made of every .cpp, .ui and .qrc below the calling
# folder except main.cpp, and, when main.cpp exists, the program `program`
# made of main.cpp linked against that library. Tests link the library.
function(project_qt_program library program)
    cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
    find_package(Qt5 5.15 REQUIRED COMPONENTS Core Gui Widgets)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/*.h
        ${CMAKE_CURRENT_SOURCE_DIR}/*.ui
        ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
    if(NOT sources)
        return()
    endif()
    add_library(${library} STATIC ${sources})
    set_target_properties(${library} PROPERTIES AUTOMOC ON AUTOUIC ON AUTORCC ON)
    # uic writes the form headers into the autogen folder; a header that
    # holds a form by value needs them in its users too (program, tests).
    target_include_directories(${library} PUBLIC ${PROJECT_SOURCE_DIR}
        ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_BINARY_DIR}/${library}_autogen/include)
    target_link_libraries(${library} PUBLIC Qt5::Core Qt5::Gui Qt5::Widgets ${ARG_DEPENDS})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp)
        add_executable(${program} ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp)
        set_target_properties(${program} PROPERTIES AUTOMOC ON)
        # Resources in a static library are registered only when an object
        # file of theirs is linked; link the whole library into the program.
        target_link_libraries(${program} PRIVATE
            "$<LINK_LIBRARY:WHOLE_ARCHIVE,${library}>")
    endif()
endfunction()

# One QtTest program made of the given sources, registered with CTest to run
# on the offscreen platform.
function(project_qt_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
    find_package(Qt5 5.15 REQUIRED COMPONENTS Test)
    add_executable(${name} ${ARG_SOURCES})
    set_target_properties(${name} PROPERTIES AUTOMOC ON AUTORCC ON)
    target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} Qt5::Test)
    target_compile_definitions(${name} PRIVATE
        TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
    add_test(NAME ${name} COMMAND ${name} -platform offscreen)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
