// The listener that a filter tells, on the host's thread, that finished results have
// arrived: after every tick that collected something. The image view and the
// thumbnail render queue implement it.
#pragma once

class CImageFilterHandler {
 public:
  virtual ~CImageFilterHandler() = default;

  // [host thread, inside the filter's tick] A handler may register or remove handlers
  // (itself included) and queue, wait for or remove entries.
  virtual void OnFilterNotify() = 0;
};
