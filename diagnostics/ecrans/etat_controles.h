// What the structure spy asks of a control: its class lineage, whether it
// really shows, whether it is cut off by its parent, whether its own
// enabled and visible flags agree with what shows. None of these makes a
// native window: a widget whose window is not created yet counts as not
// showing. Every control is a widget here, so the rules for controls that
// have no window of their own never apply.
//
//   const QString chemin = CheminDeClasses(widget, "QWidget");   // "TOvSkinPanel > QFrame"
//   if (EstMasque(widget)) ...
//
// The source finder maps a unit (a source file's base name, as the
// registration macro records it) to its file, for the spy's "OPEN UNIT":
//
//   OV_UNITE_SOURCE(TFicheEspionStructureF11);   // in the class's .cpp
//   QString chemin;
//   if (TrouverSourceUnite(UniteDeClasse(u"TFicheEspionStructureF11"_qs), chemin)) ... else message in chemin
//
// Sources are found only in a debug build, as existing regular files under
// the source tree the program was built from. Main thread only (the
// registrations run before main).
#pragma once

#include "foundation/base/textes_ressources.h"

#include <QRect>
#include <QString>

class QObject;
class QWidget;

namespace orvane {

OV_TEXTE_RESSOURCE(SSourcesAbsentes, "Les sources de ce programme ne sont pas à l'emplacement attendu (%s).");
OV_TEXTE_RESSOURCE(SUniteNonReferencee, "L'unité %s n'est référencée par aucune classe de ce programme.");
OV_TEXTE_RESSOURCE(SUniteHorsSources,
                   "Le fichier de l'unité %s n'est pas un fichier de l'arborescence des sources (%s).");

// The class name, then " > " and each ancestor's, stopping before the
// first ancestor named stop.
QString CheminDeClasses(const QObject* objet, const char* stop);
// The widget's window is created and shows (with its ancestors).
bool EstControleAffiche(const QWidget* controle);
// The widget's window is created and its own enabled flag (for a widget
// that is not a window) or visible flag disagrees with what shows.
bool EstDesynchroniseEnabledVisible(const QWidget* controle);
// The widget's area in screen coordinates when it shows; a scroll area's
// grows to the range of a shown scroll bar. False and empty otherwise.
bool RectangleClientVisible(const QWidget* controle, QRect& rectangle);
// A widget meant to show, whose parent shows, that lies not wholly inside
// the parent's area.
bool EstMasque(const QWidget* controle);

// Records the source file of a class (see OV_UNITE_SOURCE); true.
bool InscrireUniteSource(const char16_t* classe, const char* fichier);
// The unit of a registered class (its source file's base name); empty when
// the class is not registered.
QString UniteDeClasse(const QString& classe);
// The source tree this program was built from.
QString RacineSources();
// The path of the unit's source file, or false with a message for the user.
bool TrouverSourceUnite(const QString& unite, QString& cheminOuMessage);
// The same over a given source tree and build kind.
bool TrouverSourceUnite(const QString& unite, const QString& racineSources, bool constructionDebug,
                        QString& cheminOuMessage);

}  // namespace orvane

#define OV_UNITE_SOURCE(classe) \
  [[maybe_unused]] static const bool ov_unite_source_##classe = ::orvane::InscrireUniteSource(u"" #classe, __FILE__)
