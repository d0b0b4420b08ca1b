// Qt's own texts (dialog buttons, file dialogs, questions) in Russian, as the
// rest of the window is, whatever the desktop's language.
#pragma once

class QCoreApplication;

namespace sorvinta {

// Loads Qt's Russian catalogue into the application; false when it is missing.
bool LoadRussianQtTexts(QCoreApplication& application);

} // namespace sorvinta
