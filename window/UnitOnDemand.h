// A window that is made at its first use. The start builds only the main
// window; each dialog costs its building when it is first opened or reached.
#pragma once

#include <QObject>
#include <functional>
#include <utility>

template <typename TForm>
class TOnDemand {
 public:
  // Make builds the window when it is first reached.
  void Prepare(std::function<TForm*()> Make) { FMake = std::move(Make); }
  // Deletes the window if it was made; afterwards it is no longer reached.
  void Reset() {
    FMake = nullptr;
    delete FForm;
    FForm = nullptr;
  }
  // Asks without making it: every other use, even as a condition, makes it.
  bool Made() const { return FForm != nullptr; }

  TForm* Get() {
    // While the window is being made it is not there yet, as with a plain
    // pointer assigned after its constructor.
    if (!FForm && FMake) FForm = std::exchange(FMake, nullptr)();
    return FForm;
  }
  TForm* operator->() { return Get(); }
  operator TForm*() { return Get(); }
  // Only a window that is made can be the one looked at.
  friend bool operator==(QObject* Object, const TOnDemand& Form) {
    return Form.FForm && Object == Form.FForm;
  }

 private:
  std::function<TForm*()> FMake;
  TForm* FForm = nullptr;
};
