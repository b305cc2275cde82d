// The RealMedia clip player as the channel window uses it.
#pragma once

#include "kit/control.h"

namespace controls {

class TRealAudio : public kit::TControl {
  public:
    using TControl::TControl;

    virtual void DoStop() = 0;
    virtual void SetSource(const kit::WideText& source) = 0;
    virtual void DoPlay() = 0;
    virtual void SetControls(const kit::WideText& controls) = 0;

    // The folder a source given as a bare name lies in (program text); the
    // source itself stays as given.
    void SetFileFolder(const kit::Text& folder) { file_folder_ = folder; }
    const kit::Text& FileFolder() const { return file_folder_; }

  private:
    kit::Text file_folder_;
};

}  // namespace controls
