#pragma once
// The page shown in place of a feature the teacher has switched off ("laast"): it names the
// feature, says who switched it off and how it comes back, and leads home.

#include "widgets/page.h"

#include <QString>

class QLabel;
class QPushButton;

namespace app {

class PageHost;

// The store keys of the feature last refused and of the route that was asked for, which the
// window keeps when it shows this page instead.
extern const char* const kLockedFeatureKey;  // "locked_feature"
extern const char* const kLockedPageKey;     // "locked_page"

// The explanation for a switched-off catalogue entry (any id; unknown ones read "Denne
// funktion") under a school profile name.
QString lockedExplanation(const std::string& featureId, const std::string& profileName);

class LockedPage : public Page {
    Q_OBJECT
public:
    explicit LockedPage(PageHost* host);

    static Page* make(PageHost* host);

    // Names the feature last refused, from "locked_feature", and the current profile.
    void onShown() override;

    PageHost* host;

private:
    QLabel* explanation = nullptr;
    QPushButton* homeButton = nullptr;
};

}  // namespace app
