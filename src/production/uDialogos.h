#pragma once
// Identities of the module's file dialogs: dialogs of one identity open in the folder last chosen in any of
// them. The project documents window and the progress event editor attach files to the same project
// documents, so they share one.
#include <QString>

inline const QString sDialogoDocumentosProduccion = QStringLiteral("{6C1D2E7A-93B4-4F0E-A5D8-2B7E41C9F305}");
