#pragma once

// What the test module's close found, and how often it was closed: written by the module, read
// by the tests.
struct TestAppClosing {
    int count = 0;
    bool rootItemThere = false;
    bool applicationThere = false;
    bool windowShown = false;
};
