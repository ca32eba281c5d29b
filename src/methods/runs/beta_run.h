#pragma once

class MethodWindow;

// MeasureBetaSeries: the run of the BETA STN 75 7612 window (Mereni4). From the dish the series
// resumes at to the last one, by the code in column 1: STB measures the working point, POZ, VZO
// and KCL are counted with their repetitions (KCL then yields the measured efficiency); the grid
// is saved to ResultFilePath after every dish. At the end the dish goes back onto the
// conveyor, keys and menus are restored and a series measured to its last dish is evaluated.
//
// The start key has named the result file, checked the detector, initialised the mechanics and
// set DishCount. A stop (RunState 2) ends the run after the dish being handled; the stopped
// dish keeps its completed repetitions. Any error shows a message and ends the run the same way.
void MeasureBetaSeries(MethodWindow& window);
