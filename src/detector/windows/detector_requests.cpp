/*
 * Fills the request table's ROI and repetition-review entries with the detector windows' functions
 * that answer them.
 */
#include "detector/windows/detector_requests.h"

#include "core/window_requests.h"
#include "detector/windows/roi.h"
#include "detector/windows/vstup_p.h"

void InstallDetectorWindowRequests(WindowRequests& requests) {
    requests.ShowRoiDialog = ShowRoiDialog;
    requests.ShowRepetitionReview = ShowRepetitionReview;
}
