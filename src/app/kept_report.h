#pragma once
// What a run could not keep, said at its end: saves that failed (with what the store holds and what
// was lost), a store that was only read or never opened, analytics events that no outbox took.
class Engine;

// Prints one line per kind of loss; true when there was any.
bool ReportWhatWasNotKept(Engine& engine);
