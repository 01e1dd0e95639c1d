// A fixture for the form tests: a data folder with the record files open.
#pragma once

#include "forms/form_engine.h"
#include "test_support.h"
#include "ui/primitives.h"

namespace kw::test {

class FormTest : public InTempDir {
protected:
  FormTest() : ui(platform), forms(ui) {}
  void SetUp() override {
    InTempDir::SetUp();
    ui.scheme = {1, 7, 7, 1};
    initMouse(ui);
    platform.setIdleLimitMs(100);
    openRecordFiles(forms.records);
  }
  void TearDown() override {
    closeRecordFiles(forms.records);
    InTempDir::TearDown();
  }
  // Runs `body` (a form) until it returns or the script is used up; true when it returned.
  template <typename F> bool run(F body) {
    try {
      body();
      return true;
    } catch (const ScriptExhausted&) {
      return false;
    }
  }
  FakePlatform platform;
  Ui ui;
  Forms forms;
};

} // namespace kw::test
