// The simulated automat lands here.
