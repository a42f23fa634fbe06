// The backend that does nothing: it stands in while no terminal or test backend runs the
// machine (before the first boot and after shutdown), so the machine never asks whether it
// has one. Its clock stands still except that a wait for a finite deadline ends there; no
// input comes and nothing is shown.
#pragma once

#include "host/backend.h"

namespace host {

class NullBackend final : public Backend {
  public:
    double now_ms() override { return clock_ms_; }
    void pump_input() override {}
    void wait_until(double deadline_ms) override;
    void present(const Cell*, int, const BiosState&) override {}

  private:
    double clock_ms_ = 0.0;
};

// The one instance the machine falls back to.
Backend& null_backend();

}  // namespace host
