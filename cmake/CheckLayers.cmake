# Fails when a file of a lower floor includes one of a higher floor, or when the floors below the
# windows include a widget header. Run at every build: cmake -DSOURCE_DIR=<src> -P CheckLayers.cmake
#
#   1 platform/                 the layers standing in for the old desktop platform
#   2 core/, controls/          program state, configuration, numbers, grid model, requests;
#                               the custom controls beside them
#   3 link/                     the instrument link
#   4 methods/runs/, methods/evaluation/, methods/toolbar/, results/, detector/   the logic
#   5 mainwindow/, methods/grid/, detector/windows/, dialogs/                      the windows
#   6 app/                      start-up, exit, settings
#   7 main.cpp

set(floors
    "platform/=1" "core/=2" "controls/=2" "link/=3"
    "detector/windows/=5" "methods/grid/=5" "mainwindow/=5" "dialogs/=5"
    "methods/=4" "results/=4" "detector/=4" "app/=6" "main.cpp=7")

function(floor_of path out)
    set(result "")
    foreach(entry IN LISTS floors)
        string(REPLACE "=" ";" pair "${entry}")
        list(GET pair 0 prefix)
        list(GET pair 1 number)
        string(FIND "${path}" "${prefix}" at)
        if(at EQUAL 0)
            set(result ${number})
            break()
        endif()
    endforeach()
    set(${out} "${result}" PARENT_SCOPE)
endfunction()

# Widget headers: none of them below the windows (core and the logic are tested without widgets).
set(widget_headers
    "QWidget|QDialog|QApplication|QMainWindow|QMdi[A-Za-z]*|QLabel|QMessageBox|QAction|QMenu[A-Za-z]*"
    "|QTable[A-Za-z]*|QTree[A-Za-z]*|QHeaderView|QLineEdit|QPushButton|QAbstractButton|QScrollBar"
    "|QProgressBar|QStatusBar|QToolBar|QToolButton|Q[A-Za-z]*Layout|QGroupBox|QComboBox|QCheckBox"
    "|QRadioButton|QChart[A-Za-z]*|QPrint[A-Za-z]*|QFileDialog|QInputDialog|QFrame|QSpinBox"
    "|QSplitter|QScrollArea|QButtonGroup|QtWidgets")
string(CONCAT widget_pattern "^#include <(" ${widget_headers} ")>")

file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
set(faults "")
foreach(source IN LISTS sources)
    floor_of("${source}" own)
    if(own STREQUAL "")
        string(APPEND faults "\n  ${source}: in no floor")
        continue()
    endif()
    file(STRINGS "${SOURCE_DIR}/${source}" includes REGEX "^#include ")
    foreach(line IN LISTS includes)
        if(line MATCHES "^#include \"([^\"]+)\"")
            set(target "${CMAKE_MATCH_1}")
            floor_of("${target}" theirs)
            if(NOT theirs STREQUAL "" AND theirs GREATER own)
                string(APPEND faults "\n  ${source} (floor ${own}) includes ${target} (floor ${theirs})")
            endif()
        elseif(own GREATER_EQUAL 2 AND own LESS_EQUAL 4 AND NOT source MATCHES "^controls/"
               AND line MATCHES "${widget_pattern}")
            string(APPEND faults "\n  ${source} (floor ${own}) includes the widget header ${CMAKE_MATCH_1}")
        endif()
    endforeach()
endforeach()

if(faults)
    message(FATAL_ERROR "A lower floor uses a higher one:${faults}")
endif()
