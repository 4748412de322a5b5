/*
 * Owns the single progress window and the rounding that turns a count into a bar position.
 * ProgressWindowGuard creates frmProgress and shows it, then resets it when its scope ends.
 */
#include "host/progress_form.h"

namespace tabulo::host {

std::unique_ptr<TfrmProgress> frmProgress;

// The backend may return no view; Show then does nothing, and SetPosition only records the value.
TfrmProgress::TfrmProgress() : view_(platform::CurrentUi().CreateProgressWindow(kCaption)) {}

void TfrmProgress::Show() {
  if (view_) view_->Show();
}

void TfrmProgress::SetPosition(int position) {
  position_ = position;
  if (view_) view_->SetPosition(position);
}

int ProgressPosition(std::int64_t counter, std::int64_t total) {
  if (total <= 0) return 0;
  // Integer arithmetic: a double quotient could land a hair off an exact half.
  std::int64_t scaled = counter * 100;
  std::int64_t quotient = scaled / total, remainder = scaled % total;
  // C++ division truncates toward zero, so a negative counter is moved to floor division with a
  // remainder in 0..total-1.
  if (remainder < 0) {
    quotient -= 1;
    remainder += total;
  }
  std::int64_t twice = 2 * remainder;
  if (twice > total || (twice == total && (quotient & 1) != 0)) ++quotient;
  return static_cast<int>(quotient);
}

ProgressWindowGuard::~ProgressWindowGuard() {
  if (created_) frmProgress.reset();
}

TfrmProgress& ProgressWindowGuard::Create() {
  frmProgress = std::make_unique<TfrmProgress>();
  created_ = true;
  frmProgress->Show();
  return *frmProgress;
}

}  // namespace tabulo::host
