/*
 * Covers start-up helpers that decide how the program shows itself: the choice of the Qt platform
 * from the environment, the refusal of a mode that needs a reply when there is no display, and the
 * loading of the French texts of Qt's buttons. The first two depend on state shared by the whole
 * process, so their tests hold a VariablesAffichage object, which puts the variables back and
 * clears the absent-display flag when it is destroyed.
 */
#include "application/identite/affichage.h"

#include "application/langues/traductions_qt.h"
#include "foundation/base/exceptions.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QByteArray>

#include <optional>
#include <vector>

namespace orvane {
namespace {

// Sets the display variables for one case and puts them back afterwards.
class VariablesAffichage {
 public:
  VariablesAffichage() {
    // Saved in the order of kNoms, which the destructor relies on to pair names and values;
    // nullopt stands for a variable that was not set at all.
    for (const char* nom : kNoms)
      anciennes_.push_back(qEnvironmentVariableIsSet(nom) ? std::optional(qgetenv(nom)) : std::nullopt);
  }
  ~VariablesAffichage() {
    for (size_t i = 0; i < std::size(kNoms); ++i) Fixer(kNoms[i], anciennes_[i]);
    DefinirAffichageAbsent(false);
  }
  // nullopt removes the variable while an empty array leaves it set but empty; the table below
  // needs both states.
  static void Fixer(const char* nom, const std::optional<QByteArray>& valeur) {
    if (valeur)
      qputenv(nom, *valeur);
    else
      qunsetenv(nom);
  }

  static constexpr const char* kNoms[] = {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"};

 private:
  std::vector<std::optional<QByteArray>> anciennes_;
};

TEST(Affichage, LaPlateformeChoisieSelonLEnvironnement) {
  struct Cas {
    const char* nom;
    std::optional<QByteArray> plateforme, display, wayland;
    bool absent;
    QByteArray plateformeApres;
  };
  // An explicit platform wins over the display: with "offscreen" and DISPLAY at ":0" the result is
  // still absent. Empty variables count like missing ones.
  const std::vector<Cas> cas = {
      {"rien : hors écran choisi", std::nullopt, std::nullopt, std::nullopt, true, "offscreen"},
      {"variables vides", QByteArray(), QByteArray(), QByteArray(), true, "offscreen"},
      {"X", std::nullopt, QByteArray(":0"), std::nullopt, false, QByteArray()},
      {"Wayland", std::nullopt, std::nullopt, QByteArray("wayland-0"), false, QByteArray()},
      {"hors écran demandé", QByteArray("offscreen"), QByteArray(":0"), std::nullopt, true, "offscreen"},
      {"minimal demandé", QByteArray("minimal"), std::nullopt, std::nullopt, true, "minimal"},
      {"xcb demandé", QByteArray("xcb"), QByteArray(":0"), std::nullopt, false, "xcb"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // Built anew for each case, so that no case inherits the variables of the one before.
    VariablesAffichage variables;
    VariablesAffichage::Fixer("QT_QPA_PLATFORM", c.plateforme);
    VariablesAffichage::Fixer("DISPLAY", c.display);
    VariablesAffichage::Fixer("WAYLAND_DISPLAY", c.wayland);
    EXPECT_EQ(ChoisirPlateformeGraphique(), c.absent);
    EXPECT_EQ(qgetenv("QT_QPA_PLATFORM"), c.plateformeApres);
  }
}

TEST(Affichage, UnModeQuiDemandeUneReponseRefuseSansAffichage) {
  VariablesAffichage variables;
  EXPECT_NO_THROW(ExigerAffichage()) << "affichage présent par défaut";
  DefinirAffichageAbsent(true);
  try {
    ExigerAffichage();
    // ADD_FAILURE records the failure without throwing, so the handler below does not catch it.
    ADD_FAILURE() << "aucune exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(),
              u"Aucun écran n'est disponible (ni DISPLAY ni WAYLAND_DISPLAY) : ce mode a besoin d'une "
              "fenêtre à laquelle répondre."_qs);
  }
}

TEST(TraductionsQt, LesBoutonsStandardEnFrancais) {
  ASSERT_TRUE(ChargerTraductionsQt()) << "qt6-translations-l10n installé ?";
  EXPECT_TRUE(ChargerTraductionsQt()) << "une seule fois";
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), u"Annuler"_qs);
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Close"), u"Fermer"_qs);
  // The ampersand marks the keyboard shortcut and belongs to the lookup key, so it must appear in
  // the source text as well as in the translation.
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), u"&Oui"_qs);
}

}  // namespace
}  // namespace orvane
