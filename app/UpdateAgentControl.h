// What the application does with the update check of its running window or about box:
// it has the product make one, lets it check on start-up, stops and destroys it. The
// dialogs reach the rest of it through the application's update agent.
// [host thread]
#pragma once

class CUpdateAgentControl {
 public:
  virtual ~CUpdateAgentControl() = default;
  // Removes the left-over copy of the module and checks when the schedule says so.
  virtual void CheckOnStartup() = 0;
  // Ends a running check and waits for it.
  virtual void Stop() = 0;
  // The update dialog with the current state.
  virtual void ShowUpdateDialog() = 0;
};
