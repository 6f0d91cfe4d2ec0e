#pragma once

// Starts a unit on construction and shuts it down on every way out.
class TUnitScope {
public:
    TUnitScope(void (*initialize)(), void (*finalize)()) : FFinalize(finalize) { initialize(); }
    ~TUnitScope() { Close(); }
    TUnitScope(const TUnitScope&) = delete;
    TUnitScope& operator=(const TUnitScope&) = delete;

    // Shuts the unit down now rather than at the end of the scope.
    void Close() {
        if (FFinalize) FFinalize();
        FFinalize = nullptr;
    }

private:
    void (*FFinalize)();
};
