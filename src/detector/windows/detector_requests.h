#pragma once

struct WindowRequests;

// The detector windows' answers to the logic's requests: the channel windows dialog "ROI"
// (ShowRoiDialog) and the repetition review "VSTUP_p" (ShowRepetitionReview). Start-up installs
// them.
void InstallDetectorWindowRequests(WindowRequests& requests);
