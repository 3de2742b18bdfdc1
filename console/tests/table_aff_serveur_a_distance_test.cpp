// The rows of the remote servers page over a real remote list and its
// settings file: the rules of a typed cell, the order of the rows, the
// storing of an edited cell, the new row, the removal after its question
// and the switch to a row's server.
#include "console/serveurs/table_aff_serveur_a_distance.h"

#include "application/boucle/gestion_traitement_differe.h"
#include "application/evenements/invocateur_multiple.h"
#include "application/messages/message_simple.h"
#include "application/parametres/persistance_parametres_applicatif.h"
#include "console/serveurs/abonnes_entite_administrable_contrat.h"
#include "console/serveurs/entite_administrable.h"
#include "console/distance/liste_serveurs_administres_a_distance.h"
#include "foundation/base/exceptions.h"
#include "serialisation/registry/dictionnaire_extensions.h"
#include "testing/application_essai.h"
#include "testing/gestion_serveurs_essai.h"
#include "testing/racines_temporaires_essai.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>

#include <vector>

namespace orvane {
namespace {

// AccepterTexteServeurADistance both judges and rewrites: it trims the text it is given and says
// whether the result may be stored. RegleSaisieServeurADistance supplies the maximum length of a
// column and whether it must be filled.
TEST(RegleSaisieServeurADistance, TexteGardeOuRefuse) {
  struct Cas {
    const char* nom;
    int32_t colonne;
    QString saisi;
    bool accepte;
    QString garde;
  };
  // Blanks and control characters are trimmed first, so a name made of them ends up empty and is
  // refused because the column is required. An empty description is accepted. The port is refused
  // whatever its value, because this function handles text columns only, and column 5 does not
  // exist.
  const std::vector<Cas> cas{
      {"nom elague", kColonneNomServeurADistance, u"  Lycée Nord\t"_qs, true, u"Lycée Nord"_qs},
      {"nom vide", kColonneNomServeurADistance, u" \t "_qs, false, {}},
      {"nom de controles", kColonneNomServeurADistance, u"\x01\x02"_qs, false, {}},
      {"domaine elague", kColonneNomDomaineServeurADistance, u" srv.lycee.fr "_qs, true, u"srv.lycee.fr"_qs},
      {"domaine vide", kColonneNomDomaineServeurADistance, QString(), false, {}},
      {"description vide", kColonneDescriptionServeurADistance, u"   "_qs, true, QString()},
      {"description elaguee", kColonneDescriptionServeurADistance, u" Salle B "_qs, true, u"Salle B"_qs},
      {"le port n'est pas un texte", kColonnePortServeurADistance, u"8191"_qs, false, {}},
      {"autre colonne", 5, u"x"_qs, false, {}},
  };
  for (const Cas& c : cas) {
    // A copy, since the function changes its argument. After a refusal the remaining text is not
    // checked, so callers should not count on it.
    QString texte = c.saisi;
    EXPECT_EQ(AccepterTexteServeurADistance(c.colonne, texte), c.accepte) << c.nom;
    if (c.accepte) {
      EXPECT_EQ(texte, c.garde) << c.nom;
    }
  }
  // Lengths and required columns, in column order; the port counts its typed text.
  std::vector<std::pair<int32_t, bool>> regles;
  // The loop runs from 0 to 5 on purpose: neither end has a rule, so exactly four pairs must come
  // out. The 30 of the third pair limits the characters typed for a port, not its value.
  for (int32_t colonne = 0; colonne <= 5; ++colonne) {
    TypeRegleSaisieServeurADistance regle;
    if (RegleSaisieServeurADistance(colonne, regle)) regles.emplace_back(regle.LongueurMax, regle.Obligatoire);
  }
  EXPECT_EQ(regles, (std::vector<std::pair<int32_t, bool>>{{100, true}, {255, true}, {30, true}, {255, false}}));
  // A column without a title gives an empty text, as 5 does here.
  EXPECT_EQ(
      (QStringList{TitreColonneServeurADistance(1), TitreColonneServeurADistance(2), TitreColonneServeurADistance(3),
                   TitreColonneServeurADistance(4), TitreColonneServeurADistance(5)}),
      (QStringList{u"Nom"_qs, u"Nom domaine"_qs, u"Port"_qs, u"Description"_qs, QString()}));
}

// Builds the real chain under the table: a settings file in a temporary root, the list over it and
// the entity over the list. Only the two ends are replaced, by a recorder that answers questions
// and a subscriber that notes server switches. Tests add their entries first, then call Configurer
// to load the rows.
class TableAffServeurADistance : public testing::Test {
 protected:
  TableAffServeurADistance() {
    // Questions reach the recorder through a dictionary shared by the whole process and keyed by
    // interface, so it is registered before anything can ask one. The destructor takes it out
    // again.
    TSingletonDictionnaireExtensions::GetDictionnaireExtensions().AjouterExtension(
        IPileGestionMessageSimple::IID,
        IPtr<IPileGestionMessageSimple>(Creer<TPileGestionMessageSimple>(messages_.get())));
    fichier_ = racines_.Racine() + u"/AdminServeur.xcfg"_qs;
    traitements_ = Creer<TGestionTraitementDiffere>();
    liste_ = Creer<TListeServeursAdministresADistance>(Persistance().get(), traitements_.get(),
                                                       std::vector<uint16_t>{49300, 49400, 49500, 49600});
    entite_ = Creer<TEntiteAdministrableListeServeursADistance>(
        nullptr, traitements_.get(), u"Gestion des serveurs distants"_qs, QString(), u"IconeAjouterServeur"_qs,
        u"IconeServeur64"_qs, liste_.get(), 8191, QString(), QString());
    // The subscriber hears requests raised through the entity; this is how a test sees which
    // server a switch named.
    entite_->AbonnesDemandeAction()->Abonner(static_cast<IAbonneDemandeActionSurEntiteAdministrable*>(abonne_.get()),
                                             false);
  }
  ~TableAffServeurADistance() override {
    // The table goes first because it was built on the entity. Pending jobs are dropped next, then
    // the entity is released. The extension is removed because the dictionary outlives the fixture
    // and would hand this recorder to later tests.
    table_.reset();
    traitements_->Vider();
    entite_->Liberer();
    TSingletonDictionnaireExtensions::GetDictionnaireExtensions().SupprimerExtension(IPileGestionMessageSimple::IID);
  }

  IPtr<IPersistanceParametresApplicatif> Persistance() {
    // A new object over the same file at each call, so a reader made from it starts from the disk
    // and not from values held by an earlier one.
    return IPtr<IPersistanceParametresApplicatif>(
        Creer<TPersistanceParametresApplicatif>(fichier_, nullptr, u"1.0"_qs));
  }
  // The list chooses the identifier and returns it through its first parameter; the tests keep it
  // to recognise the entry later.
  QString Ajouter(const QString& nom, const QString& domaine, uint16_t port) {
    TypeServeurAdministreADistance s;
    s.Nom = nom;
    s.AdresseServeur = domaine;
    s.PortServeur = port;
    QString id;
    liste_->AjouterServeurADistance(id, s);
    return id;
  }
  // The rows' names in display order.
  QStringList Noms() const {
    // Two ways of naming a row are in use: its position on screen, from 0, and its number.
    // LigneEnNumero turns the first into the second, which the other table calls expect.
    QStringList noms;
    for (int32_t l = 0; l < table_->NombreLignes(); ++l) noms << table_->LireArticle(table_->LigneEnNumero(l)).Nom;
    return noms;
  }
  // The name is compared exactly, with its case. Zero means that no row was found, as real rows
  // have a number other than 0.
  Cardinal NumeroDe(const QString& nom) const {
    for (int32_t l = 0; l < table_->NombreLignes(); ++l)
      if (table_->LireArticle(table_->LigneEnNumero(l)).Nom == nom) return table_->LigneEnNumero(l);
    return 0;
  }
  // What a new reading of the file finds.
  QStringList NomsDansLeFichier() {
    // A second list is filled from the file alone, so a change that stayed in the memory of liste_
    // does not show up. Each entry is written as name@address:port, in the order of the file.
    const IPtr<TListeServeursAdministresADistance> relue =
        Creer<TListeServeursAdministresADistance>(Persistance().get(), traitements_.get(), std::vector<uint16_t>{});
    QStringList noms;
    for (const TypeServeurAdministreADistance& s : relue->ServeursADistance())
      noms << s.Nom + u'@' + s.AdresseServeur + u':' + QString::number(s.PortServeur);
    return noms;
  }
  void Configurer() {
    // Replaces any earlier table. Configurer loads the rows, so entries added to the list
    // afterwards need another call.
    table_ = std::make_unique<TTableAffServeurADistance>(entite_.get());
    table_->Configurer();
  }
  void TournerBouclePrincipale() {
    // A job may queue another, so the queue is served until it is empty. The limit of 10 turns an
    // endless chain of jobs into a failed check instead of a test that hangs.
    for (int i = 0; i < 10 && traitements_->Nombre(true) > 0; ++i) traitements_->Service(true)->Traiter();
  }

  test::TRacinesTemporaires racines_;
  QString fichier_;
  IPtr<test::TMessagesEnregistres> messages_ = Creer<test::TMessagesEnregistres>();
  IPtr<TGestionTraitementDiffere> traitements_;
  IPtr<TListeServeursAdministresADistance> liste_;
  IPtr<TEntiteAdministrableListeServeursADistance> entite_;
  IPtr<test::TAbonneDemandeActionEssai> abonne_ = Creer<test::TAbonneDemandeActionEssai>();
  // Declared last, so the table would go before the entity, the list and the queue even without
  // the explicit reset.
  std::unique_ptr<TTableAffServeurADistance> table_;
};

// One row per entry with its texts, ordered by name without regard to case.
TEST_F(TableAffServeurADistance, LignesDeLaListeTrieesSansCasse) {
  // The order of insertion differs from the order expected. Sorting by character codes would put
  // "Beta" before "alpha", as capitals come before small letters there.
  const QString idBeta = Ajouter(u"Beta"_qs, u"beta.lycee.fr"_qs, 8191);
  Ajouter(u"alpha"_qs, u"10.0.0.5"_qs, 8200);
  Ajouter(u"Écluse"_qs, u"ecluse"_qs, 8191);
  Ajouter(u"delta"_qs, u"delta"_qs, 8191);
  Configurer();
  EXPECT_EQ(Noms(), (QStringList{u"alpha"_qs, u"Beta"_qs, u"delta"_qs, u"Écluse"_qs}));
  const Cardinal beta = NumeroDe(u"Beta"_qs);
  const TypeAffServeurADistance ligne = table_->LireArticle(beta);
  EXPECT_EQ(ligne.IdentifiantUnique, idBeta);
  // Columns 1 to 4 give the name, the address, the port as text and the description, empty here.
  // Column 0 has no text of its own.
  EXPECT_EQ((QStringList{table_->GetTexteChampStd(beta, ligne, 1), table_->GetTexteChampStd(beta, ligne, 2),
                         table_->GetTexteChampStd(beta, ligne, 3), table_->GetTexteChampStd(beta, ligne, 4),
                         table_->GetTexteChampStd(beta, ligne, 0)}),
            (QStringList{u"Beta"_qs, u"beta.lycee.fr"_qs, u"8191"_qs, QString(), QString()}));
}

// A name or a description is changed in place, in the file and in the row;
// an address or a port reaches the list through its jobs, which give the
// entry a new identifier; an entry gone raises the list's error.
TEST_F(TableAffServeurADistance, CelluleStockeeDansLaListe) {
  const QString id = Ajouter(u"Nord"_qs, u"nord"_qs, 8191);
  Configurer();
  const Cardinal numero = NumeroDe(u"Nord"_qs);
  // A copy of the row: editing it changes nothing until StockerCelluleServeurADistance is called
  // with the column to store.
  TypeAffServeurADistance ligne = table_->LireArticle(numero);
  ligne.Nom = u"Lycée Nord"_qs;
  table_->StockerCelluleServeurADistance(numero, ligne, kColonneNomServeurADistance);
  EXPECT_EQ(table_->LireArticle(numero).Nom, u"Lycée Nord"_qs);
  EXPECT_EQ(NomsDansLeFichier(), QStringList{u"Lycée Nord@nord:8191"_qs});
  // A new name leaves the identifier alone, so the row still designates its entry.
  EXPECT_EQ(liste_->ServeursADistance().front().Identifiant, id);

  ligne.Port = 8300;
  table_->StockerCelluleServeurADistance(numero, ligne, kColonnePortServeurADistance);
  // The port change is carried out by deferred jobs, so the list and its file are checked only
  // once the queue has been served.
  TournerBouclePrincipale();
  ASSERT_EQ(liste_->ServeursADistance().size(), 1u);
  // The change of port replaced the identifier, the opposite of what the change of name did above.
  EXPECT_NE(liste_->ServeursADistance().front().Identifiant, id);
  EXPECT_EQ(NomsDansLeFichier(), QStringList{u"Lycée Nord@nord:8300"_qs});

  // The row still names the old identifier until the rows are rebuilt.
  ligne.Nom = u"Perdu"_qs;
  // ligne still carries the identifier read at the start, which the list no longer knows. The
  // error must reach the caller, as a silent return would lose the typed name.
  EXPECT_THROW(table_->StockerCelluleServeurADistance(numero, ligne, kColonneNomServeurADistance), Exception);
  // Loading the rows again picks up the new identifier, and the row can be edited once more.
  table_->Configurer();
  EXPECT_EQ(table_->LireArticle(table_->LigneEnNumero(0)).IdentifiantUnique,
            liste_->ServeursADistance().front().Identifiant);
}

// The new row becomes an entry without retained address, and a row with
// the list's identifier.
TEST_F(TableAffServeurADistance, NouvelleLigneAjouteeALaListe) {
  Ajouter(u"Zeta"_qs, u"zeta"_qs, 8191);
  Configurer();
  // The identifier is left unset, because the list assigns it when the entry is added.
  TypeAffServeurADistance nouvelle;
  nouvelle.Nom = u"Alpha"_qs;
  nouvelle.NomDomaine = u"alpha.lycee.fr"_qs;
  nouvelle.Port = 8191;
  nouvelle.Description = u"Annexe"_qs;
  // The number returned stays valid after sorting: the row is read again with it below, once Alpha
  // has moved to the first place.
  const Cardinal numero = table_->AjouterNouveauServeurADistance(nouvelle);
  ASSERT_NE(numero, 0u);
  // The position of the new row is settled by this call, which puts Alpha before Zeta.
  table_->MajVisibilitesEtTri();
  EXPECT_EQ(Noms(), (QStringList{u"Alpha"_qs, u"Zeta"_qs}));
  const std::vector<TypeServeurAdministreADistance> serveurs = liste_->ServeursADistance();
  ASSERT_EQ(serveurs.size(), 2u);
  EXPECT_EQ(table_->LireArticle(numero).IdentifiantUnique, serveurs.back().Identifiant);
  EXPECT_EQ(serveurs.back().Description, u"Annexe"_qs);
  EXPECT_EQ(serveurs.back().AdresseIPRetenue.Famille(), 0);
  // The file keeps the order of insertion, Zeta then Alpha; the alphabetical order belongs to the
  // display alone.
  EXPECT_EQ(NomsDansLeFichier(), (QStringList{u"Zeta@zeta:8191"_qs, u"Alpha@alpha.lycee.fr:8191"_qs}));
}

// The removal asks its question: no keeps the list and its file; yes
// removes the entry and rebuilds the rows. Switching names the row's server.
TEST_F(TableAffServeurADistance, SuppressionConfirmeeEtBascule) {
  Ajouter(u"Nord"_qs, u"nord"_qs, 8191);
  const QString idSud = Ajouter(u"Sud"_qs, u"sud"_qs, 8191);
  Configurer();
  // The answer is prepared before the call, because the question is asked and answered inside it.
  messages_->Reponses = {kResultatNon};
  EXPECT_FALSE(table_->SupprimerServeurADistance(NumeroDe(u"Nord"_qs)));
  EXPECT_EQ(messages_->Messages,
            QStringList{u"1||Confirmez-vous la suppression de l'administration à distance de ce serveur ?"_qs});
  EXPECT_EQ(NomsDansLeFichier(), (QStringList{u"Nord@nord:8191"_qs, u"Sud@sud:8191"_qs}));
  // After a no the rows are also checked, since the screen must not lose a row that the file still
  // holds.
  EXPECT_EQ(Noms(), (QStringList{u"Nord"_qs, u"Sud"_qs}));

  messages_->Reponses = {kResultatOui};
  EXPECT_TRUE(table_->SupprimerServeurADistance(NumeroDe(u"Nord"_qs)));
  EXPECT_EQ(NomsDansLeFichier(), QStringList{u"Sud@sud:8191"_qs});
  // The row is gone without a call to Configurer by the test: the removal rebuilds the rows
  // itself.
  EXPECT_EQ(Noms(), QStringList{u"Sud"_qs});
  // 999 is the number of no row, and the call answers false instead of raising an error.
  EXPECT_FALSE(table_->SupprimerServeurADistance(999));

  EXPECT_TRUE(table_->AdministrerServeurADistance(NumeroDe(u"Sud"_qs)));
  EXPECT_FALSE(table_->AdministrerServeurADistance(999));
  // The subscriber receives the identifier and not the name shown. Its journal holds a single
  // entry, so the call with 999 asked for no switch.
  EXPECT_EQ(abonne_->Bascules, QStringList{idSud});
}

}  // namespace
}  // namespace orvane
