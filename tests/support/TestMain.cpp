// Support code shared by the test programs lives in this folder.
