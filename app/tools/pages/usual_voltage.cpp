/*
 * Moves the voltage field between 230 and 400 with the network choice.
 */
#include "tools/pages/usual_voltage.h"

#include "widgets/value_field.h"

namespace app {

void syncUsualVoltage(ValueField* field, bool singlePhase)
{
    const QString text = field->text();
    // The comparison is on exact text, so "230,0" counts as the user's own voltage and stays.
    if (!text.isEmpty() && text != QLatin1String("230") && text != QLatin1String("400")) return;
    field->setText(singlePhase ? QStringLiteral("230") : QStringLiteral("400"));
    field->updateInterpretation();
}

}  // namespace app
