/*
 * Drives the frame that sets where a partner's export goes, a URL or a folder, over an in-memory
 * store and a scripted folder chooser. A test fills the store's Stock first, because Ouvrir loads
 * it, then acts on the frame's controls as a user would. Collecter takes what the controls show
 * into Parametres, and Enregistrer then hands the entries to the store, which logs the numbers in
 * Ecritures. Validity is read both from ParametresValides and from the tooltip that the chosen
 * radio button carries.
 */
#include "timetable/ecrans/frame_export_par_partenaire.h"

#include "testing/export_ent_essai.h"
#include "ui/controls/case_a_cocher.h"
#include "ui/controls/controles_skin.h"
#include "ui/controls/edit.h"
#include "ui/drawing/flat_bouton_image.h"
#include "ui/forms/fiches/panneau_skin.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

// Sets just the declared URL and whether it may be changed; the other fields keep their defaults.
TypeInformationsSocleENT Socle(const char* url, bool modifiable) {
  TypeInformationsSocleENT i;
  i.URLParDefaut = QString::fromUtf8(url);
  i.URLModifiable = modifiable;
  return i;
}

// The frame gets raw pointers to the two test objects, so they are declared before it and
// destroyed after it. The order of the numbers matters: the first is the main establishment.
struct Banc {
  explicit Banc(std::vector<uint32_t> numeros)
      : exportMemoire(Creer<TExportMemoire>(std::move(numeros))), choix(Creer<TChoixEssai>()) {}
  // Initialiser hands over the store and the change callback before ChargerSocle reads anything,
  // so Stock and Refus must be filled before this call.
  void Ouvrir(const QString& socle, const TypeInformationsSocleENT& infos) {
    frame.Initialiser(
        choix.get(), exportMemoire.get(), socle, [this] { ++changements; }, true);
    frame.ChargerSocle(socle, infos);
  }
  IPtr<TExportMemoire> exportMemoire;
  IPtr<TChoixEssai> choix;
  TFrameExportParPartenaire frame;
  int changements = 0;
};

// What the platform declared about its URL decides the texts and what may
// be entered.
TEST(FrameExportParPartenaire, EtatsDeLUrlDuSocle) {
  struct Cas {
    const char* url;
    bool modifiable;
    const char* info;
    bool pasURL;
    bool versURL;
    bool editURL;
  };
  // The flags follow from the first two values: pasURL holds when the URL is empty and fixed,
  // versURL is its opposite, and editURL equals modifiable. A fixed non-empty URL can thus be
  // chosen but not edited.
  const Cas cas[] = {
      {"", false, "", true, false, false},
      {"https://ent.fr/fixe", false, "URL fixée par le partenaire", false, true, false},
      {"", true, "Contacter le partenaire pour remplir cette URL", false, true, true},
      {"https://ent.fr/{RNE}", true, "Contacter le partenaire pour compléter ce modèle d'URL", false, true, true},
  };
  for (const Cas& c : cas) {
    // Two establishments, since the per-establishment URL panel is hidden with a single one
    // whatever the platform declares.
    Banc b({1, 2});
    b.exportMemoire->Stock[1] = {.TousEtabsEnsembles = true, .Destination = TypeExportDestination::URL};
    b.Ouvrir(u"ent"_qs, Socle(c.url, c.modifiable));
    const auto& f = b.frame;
    SCOPED_TRACE(c.url);
    EXPECT_EQ(f.LabelInfoUrl()->text(), QString::fromUtf8(c.info));
    // isHidden reads the widget's own hide flag. isVisible would be false throughout, as the frame
    // is never shown.
    EXPECT_EQ(!f.LabelPasURL()->isHidden(), c.pasURL);
    EXPECT_EQ(f.LabelPasURL()->text(), u"Le partenaire n'a pas renseigné d'URL pour cet export."_qs);
    EXPECT_EQ(f.EditURL()->isHidden(), c.pasURL);
    EXPECT_EQ(f.PanelURLParEtab()->isHidden(), c.pasURL);
    EXPECT_EQ(f.RBVersURL()->isEnabled(), c.versURL);
    EXPECT_EQ(f.EditURL()->isEnabled(), c.editURL);
    // In the first case this is false although the stored destination is URL: with nothing
    // declared and nothing to enter, the stored choice is not taken up.
    EXPECT_EQ(f.URLChoisie(), c.versURL);
    EXPECT_EQ(f.EditURL()->Text(), QString::fromUtf8(c.url));
  }
}

// A URL stored for the shown platform is kept when the platform lets it be
// changed; another platform, then back, gives the declared URL.
TEST(FrameExportParPartenaire, UrlGardeeOuReprise) {
  Banc b({1, 2});
  b.exportMemoire->Stock[1] = {
      .Partenaire = u"ent"_qs, .Destination = TypeExportDestination::URL, .URL = u"https://perso/1"_qs};
  // Stored for another platform, so its URL must not leak into this one: entry 2 is expected to
  // take the declared URL instead.
  b.exportMemoire->Stock[2] = {.Partenaire = u"autre"_qs, .URL = u"https://perso/2"_qs};
  b.Ouvrir(u"ent"_qs, Socle("https://ent.fr/", true));
  EXPECT_EQ(b.frame.Parametres().at(1).URL, u"https://perso/1"_qs);
  EXPECT_EQ(b.frame.Parametres().at(2).URL, u"https://ent.fr/"_qs);
  EXPECT_EQ(b.frame.EditURL()->Text(), u"https://perso/1"_qs);
  // Leaving "ent" loses the personal URL of entry 1. Coming back finds no trace of it and both
  // entries take the declared one.
  b.frame.ChargerSocle(u"autre"_qs, Socle("https://autre.fr/", true));
  b.frame.ChargerSocle(u"ent"_qs, Socle("https://ent.fr/", true));
  for (const auto& [numero, e] : b.frame.Parametres()) EXPECT_EQ(e.URL, u"https://ent.fr/"_qs) << numero;
  EXPECT_GT(b.changements, 0);
}

// A single URL for all: the main establishment holds it, the others point
// to it; every establishment is written, a refused write is answered.
TEST(FrameExportParPartenaire, UneUrlPourTousEtEcritures) {
  // Out of order on purpose of the checks below: 7 comes first and is the main establishment,
  // while the writes are expected in ascending order, 3, 7, 9.
  Banc b({7, 3, 9});
  b.exportMemoire->Refus = {3};
  b.exportMemoire->Stock[7].TousEtabsEnsembles = true;
  b.Ouvrir(u"ent"_qs, Socle("", true));
  EXPECT_FALSE(b.frame.ParametresValides());
  b.frame.RBVersURL()->SetChecked(true);
  // The reason for refusing the settings is put on the radio button itself, as tooltip and red
  // text, and changes with each edit of the field.
  EXPECT_EQ(b.frame.RBVersURL()->toolTip(), u"URL obligatoire pour activer l'export de cet établissement"_qs);
  EXPECT_EQ(b.frame.RBVersURL()->Police().Couleur, clRed);
  b.frame.EditURL()->SetText(u"ent.fr"_qs);
  EXPECT_EQ(b.frame.RBVersURL()->toolTip(), u"URL mal formée (doit commencer par \"https://\" ou \"http://\")"_qs);
  EXPECT_FALSE(b.frame.ParametresValides());
  // Surrounding spaces do not make the URL malformed; they are trimmed, as the stored value
  // checked below shows.
  b.frame.EditURL()->SetText(u"  https://ent.fr/x "_qs);
  EXPECT_TRUE(b.frame.RBVersURL()->toolTip().isEmpty());
  EXPECT_TRUE(b.frame.ParametresValides());
  EXPECT_TRUE(b.frame.URLChoisie());

  b.frame.SetExportActif(true);
  // Collecter must run before Enregistrer, which writes the gathered entries and not the live
  // controls.
  b.frame.Collecter();
  const QList<uint32_t> echecs =
      b.frame.Enregistrer({TypeFiltreImportExport::Modif_Velmo, TypeFiltreImportExport::Std_VelmoAnnuel}, 0);
  // The refused number is returned, yet it also stands in Ecritures because the attempt is logged.
  // A refusal of 3 does not stop the writes of 7 and 9.
  EXPECT_EQ(echecs, QList<uint32_t>{3});
  EXPECT_EQ(b.exportMemoire->Ecritures, (std::vector<uint32_t>{3, 7, 9}));
  // Establishment 3 is left out, its write having been refused.
  for (const uint32_t n : {7u, 9u}) {
    const TypeExportationNewPourENT& e = b.exportMemoire->Stock[n];
    EXPECT_EQ(e.URL, u"https://ent.fr/x"_qs);
    EXPECT_EQ(e.Partenaire, u"ent"_qs);
    EXPECT_TRUE(e.ExportActif);
    EXPECT_TRUE(e.TousEtabsEnsembles);
    EXPECT_EQ(e.Destination, n == 7 ? TypeExportDestination::URL : TypeExportDestination::VoirEtabPrincipal);
    EXPECT_TRUE(e.GenreFiltres.Contient(TypeFiltreImportExport::Modif_Velmo));
    // Both kinds were passed to Enregistrer, but this one is not kept in the stored set.
    EXPECT_FALSE(e.GenreFiltres.Contient(TypeFiltreImportExport::Std_VelmoAnnuel));
  }
  EXPECT_TRUE(b.frame.EtablissementsSansDestination().isEmpty());
}

// One establishment with a fixed URL: no per-establishment panels, the URL
// cannot be changed and is saved as declared; nothing chosen switches the
// export off.
TEST(FrameExportParPartenaire, UnEtablissementUrlFixee) {
  Banc b({1});
  b.exportMemoire->Stock[1] = {.ExportActif = true, .Destination = TypeExportDestination::URL};
  b.Ouvrir(u"ent"_qs, Socle("https://ent.fr/fixe", false));
  EXPECT_TRUE(b.frame.PanelURLParEtab()->isHidden());
  EXPECT_TRUE(b.frame.PanelDirParEtab()->isHidden());
  // The grid is not created for a single establishment, so code using TableauURL must allow for
  // null.
  EXPECT_EQ(b.frame.TableauURL(), nullptr);
  EXPECT_FALSE(b.frame.EditURL()->isEnabled());
  EXPECT_TRUE(b.frame.ParametresValides());
  b.frame.Collecter();
  EXPECT_EQ(b.frame.Parametres().at(1).URL, u"https://ent.fr/fixe"_qs);
  EXPECT_EQ(b.frame.Parametres().at(1).Destination, TypeExportDestination::URL);
  // True after Collecter although the stored entry did not set it.
  EXPECT_TRUE(b.frame.Parametres().at(1).TousEtabsEnsembles);

  // With neither destination ticked, Collecter turns ExportActif from true to false, and the
  // settings stop being valid.
  b.frame.RBVersURL()->SetCheckedSansClic(false);
  b.frame.Collecter();
  EXPECT_FALSE(b.frame.Parametres().at(1).ExportActif);
  EXPECT_FALSE(b.frame.ParametresValides());
}

// URLs per establishment: a row left empty is named before saving and
// written empty.
TEST(FrameExportParPartenaire, UneUrlParEtablissement) {
  Banc b({1, 2, 3});
  // The main establishment's TousEtabsEnsembles decides the mode: false opens the frame with one
  // URL per row. Establishment 2 has no stored entry, hence its empty row.
  b.exportMemoire->Stock[1] = {.Partenaire = u"ent"_qs,
                               .TousEtabsEnsembles = false,
                               .Destination = TypeExportDestination::URL,
                               .URL = u"https://a/1"_qs};
  b.exportMemoire->Stock[3] = {.Partenaire = u"ent"_qs, .URL = u"https://a/3"_qs};
  b.Ouvrir(u"ent"_qs, Socle("", true));
  ASSERT_NE(b.frame.TableauURL(), nullptr);
  EXPECT_TRUE(b.frame.CBUneUrlParEtab()->Checked());
  EXPECT_TRUE(b.frame.CBUneUrlParEtab()->isEnabled());
  EXPECT_FALSE(b.frame.EditURL()->isEnabled());
  // An empty row does not make the settings invalid. It is reported separately by
  // EtablissementsSansDestination, so a host has to ask both.
  EXPECT_TRUE(b.frame.ParametresValides());
  EXPECT_EQ(b.frame.EtablissementsSansDestination(), QStringList{u"Lycée 2"_qs});
  b.frame.Collecter();
  EXPECT_EQ(b.frame.Parametres().at(2).URL, QString());
  EXPECT_EQ(b.frame.Parametres().at(3).URL, u"https://a/3"_qs);
  EXPECT_FALSE(b.frame.Parametres().at(3).TousEtabsEnsembles);

  // With the export off no destination is needed, and the same empty row is no longer named.
  b.frame.SetExportActif(false);
  EXPECT_TRUE(b.frame.EtablissementsSansDestination().isEmpty());
}

// A single folder is checked against the server; the browse button starts
// from the field's folder part.
TEST(FrameExportParPartenaire, UnRepertoire) {
  Banc b({1, 2});
  // The platform declares no URL and allows none, which leaves the folder as the one usable
  // destination. The stored path does not exist, so the frame opens invalid.
  b.exportMemoire->Stock[1] = {
      .TousEtabsEnsembles = true, .Destination = TypeExportDestination::Chemin, .Chemin = u"/srv/absent/x"_qs};
  b.Ouvrir(u"ent"_qs, Socle("", false));
  EXPECT_FALSE(b.frame.URLChoisie());
  EXPECT_TRUE(b.frame.EditPath()->isEnabled());
  EXPECT_FALSE(b.frame.ParametresValides());
  b.frame.EditPath()->SetText(u"/srv/absent/y"_qs);
  EXPECT_EQ(b.frame.RBVersUnDir()->toolTip(),
            u"Le répertoire /srv/absent/y n'existe pas ou n'est pas accessible en écriture"_qs);
  b.frame.EditPath()->SetText(QString());
  EXPECT_EQ(b.frame.RBVersUnDir()->toolTip(), u"Choix du répertoire obligatoire pour activer l'export"_qs);
  b.frame.EditPath()->SetText(u"/srv/absent/y"_qs);
  b.frame.BtnParcourir()->click();
  // The chooser starts from the text up to its last slash: "/srv/absent/y" gives "/srv/absent/".
  // Its scripted answer, /srv/export, replaces the field and passes the folder check.
  EXPECT_EQ(b.choix->Choix, QStringList{u"/srv/absent/ | Choix du répertoire d'export"_qs});
  EXPECT_EQ(b.choix->Boutons, QStringList{u"&Valider"_qs});
  EXPECT_TRUE(b.frame.RBVersUnDir()->toolTip().isEmpty());
  EXPECT_TRUE(b.frame.ParametresValides());
  b.frame.Collecter();
  EXPECT_EQ(b.frame.Parametres().at(1).Chemin, u"/srv/export"_qs);
  EXPECT_EQ(b.frame.Parametres().at(1).Destination, TypeExportDestination::Chemin);
  EXPECT_EQ(b.frame.Parametres().at(2).Destination, TypeExportDestination::VoirEtabPrincipal);
}

}  // namespace
}  // namespace orvane
