# Fails when a file of a lower floor includes one of a higher floor, or when the floors below the
# windows include a widget header. Run at every build: cmake -DSOURCE_DIR=<src> -P CheckLayers.cmake
#
#   1 platform/                 the layers standing in for the old desktop platform
#   2 controls/                 the custom controls (buttons, the long timer)
#   3 core/                     program state, configuration, numbers, grid model, requests
#   4 link/                     the instrument link
#   5 the logic, in steps (a step compares as a number: 5.5 above 5.4):
#     5.5 methods/toolbar/      the tool bar starts the runs
#     5.4 methods/runs/
#     5.3 methods/files/        the door to a window's result file, for the tool bar and the runs
#     5.2 results/, detector/, power/, service/
#     5.1 methods/evaluation/
#   6 mainwindow/, methods/grid/, detector/windows/, dialogs/                      the windows
#   7 app/                      start-up, exit, settings
#   8 main.cpp

set(floors
    "platform/=1" "controls/=2" "core/=3" "link/=4"
    "detector/windows/=6" "methods/grid/=6" "mainwindow/=6" "dialogs/=6"
    "methods/toolbar/=5.5" "methods/runs/=5.4" "methods/files/=5.3" "results/=5.2"
    "detector/=5.2" "power/=5.2" "service/=5.2" "methods/evaluation/=5.1" "app/=7" "main.cpp=8")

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
        elseif(own GREATER_EQUAL 3 AND own LESS 6
               AND line MATCHES "${widget_pattern}")
            string(APPEND faults "\n  ${source} (floor ${own}) includes the widget header ${CMAKE_MATCH_1}")
        endif()
    endforeach()
endforeach()

if(faults)
    message(FATAL_ERROR "A lower floor uses a higher one:${faults}")
endif()
