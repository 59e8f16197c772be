// Owns the precompiled header that the test parts of one library share.
