// The claim mapping frames: the claims shown and read back, the browse's
// items and default, the enabling rules of the WS-Federation frame and its
// group rows per profile; the browse through the selection pop-up.
#include "delegation/ecrans/frame_as_config_client.h"

#include "testing/application_essai.h"
#include "testing/ecrans/pilote_dialogue_essai.h"
#include "ui/controls/case_a_cocher.h"
#include "ui/controls/controles_skin.h"
#include "ui/controls/group_box.h"
#include "ui/selection/liste_selec.h"
#include "ui/selection/selection.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

namespace orvane {
namespace {

using enum TypeAttributUtilisateurWsFed;
using enum TypeProfilUtilisateurCas;

const QList<TypeClaim> kClaims = {{u"urn:upn"_qs, u"Identifiant"_qs},
                                  {u"urn:nom"_qs, u"Nom de famille"_qs},
                                  {u"urn:groupe"_qs, u"Groupe"_qs},
                                  {u"urn:upn"_qs, u"Identifiant bis"_qs}};

// The browse's requests, answered with a fixed item.
struct TypeChoixEssai {
  QStringList Titres;
  QStringList Libelles;
  QStringList Hints;
  int32_t Defaut = -2;
  int32_t Reponse = -1;

  TChoixRevendication Fonction() {
    return
        [this](QWidget*, const QString& titre, const QStringList& libelles, const QStringList& hints, int32_t defaut) {
          Titres << titre;
          Libelles = libelles;
          Hints = hints;
          Defaut = defaut;
          return Reponse;
        };
  }
};

// The text and hint an edit shows.
QString Montre(const QLineEdit* edit) { return edit->text() + u" <"_qs + edit->toolTip() + u'>'; }

TEST(FrameASConfigClientSaml, ClaimsParcoursEtLectureSeule) {
  QWidget proprietaire;
  std::unique_ptr<TFrameASConfigClientSaml> frame(TOvSkinFrame::Construire<TFrameASConfigClientSaml>(&proprietaire));
  EXPECT_EQ(frame->LblIdentifiantUnique()->Caption(), u"Identifiant unique"_qs);
  TypeChoixEssai choix;
  frame->ChoixRevendication = choix.Fonction();

  // A URI that two claims carry: the last one shows; one that none carries: nothing.
  frame->AfficherClaims(kClaims, u"urn:upn"_qs);
  EXPECT_EQ(Montre(frame->EdtClaimIdentifiantUnique()), u"Identifiant bis <urn:upn>"_qs);
  EXPECT_EQ(frame->UrisChoix().size(), 5);
  frame->AfficherClaims(kClaims, u"urn:inconnu"_qs);
  EXPECT_EQ(Montre(frame->EdtClaimIdentifiantUnique()), u"Ne pas lire cet attribut <>"_qs);
  EXPECT_EQ(frame->IdentifiantUnique(), QString());

  // The unique identifier is never "not read": the items start at the first
  // claim; the default is found ignoring case.
  frame->AfficherClaims(kClaims, u"urn:nom"_qs);
  choix.Reponse = 2;
  frame->BtnParcourirIdentifiant()->click();
  EXPECT_EQ(choix.Titres, QStringList{u"Choix de la revendication pour l'attribut : Identifiant unique"_qs});
  EXPECT_EQ(choix.Libelles,
            (QStringList{u"Identifiant"_qs, u"Nom de famille"_qs, u"Groupe"_qs, u"Identifiant bis"_qs}));
  EXPECT_EQ(choix.Hints.value(1), u"urn:nom"_qs);
  EXPECT_EQ(choix.Defaut, 1);
  EXPECT_EQ(frame->IdentifiantUnique(), u"urn:groupe"_qs);
  // Cancelled: the choice stays.
  choix.Reponse = -1;
  frame->BtnParcourirClick();
  EXPECT_EQ(frame->IdentifiantUnique(), u"urn:groupe"_qs);

  // Without claims the list is empty.
  frame->AfficherClaims({}, u"URN:NOM"_qs);
  frame->BtnParcourirClick();
  EXPECT_TRUE(choix.Libelles.isEmpty());
  EXPECT_EQ(choix.Defaut, -1);

  frame->SetLectureSeule(true);
  EXPECT_FALSE(frame->BtnParcourirIdentifiant()->isEnabled());
  EXPECT_FALSE(frame->EdtClaimIdentifiantUnique()->isEnabled());
  frame->SetLectureSeule(false);
  EXPECT_TRUE(frame->BtnParcourirIdentifiant()->isEnabled());
}

// The browse through the selection pop-up itself: titled for the attribute,
// one line per claim with its URI as hint, the current claim selected; the
// line validated is the claim shown, a closed pop-up changes nothing.
TEST(FrameASConfigClientSaml, ParcoursParLaSelection) {
  QWidget proprietaire;
  std::unique_ptr<TFrameASConfigClientSaml> frame(TOvSkinFrame::Construire<TFrameASConfigClientSaml>(&proprietaire));
  frame->AfficherClaims(kClaims, u"urn:nom"_qs);
  struct Cas {
    const char* nom;
    int32_t selectionnee;  // on opening
    int32_t ligne;         // -1: closed; -2: validated as opened
    QString attendu;
  };
  for (const Cas& c : {Cas{"validé tel qu'ouvert", 1, -2, u"Nom de famille <urn:nom>"_qs},
                       Cas{"validé", 1, 2, u"Groupe <urn:groupe>"_qs}, Cas{"fermé", 2, -1, u"Groupe <urn:groupe>"_qs},
                       Cas{"premier", 2, 0, u"Identifiant <urn:upn>"_qs}}) {
    SCOPED_TRACE(c.nom);
    QString titre;
    QStringList lignes, hints;
    std::vector<int32_t> selection;
    test::TPiloteDialogue pilote([&](QDialog* d) {
      auto* selec = dynamic_cast<TOvSelec*>(d);
      ASSERT_NE(selec, nullptr);
      titre = selec->windowTitle();
      TListeSelec* liste = selec->Liste();
      selection = liste->GetLignesSelectionnees();
      for (int32_t l = 0; l < liste->NombreLignes(); ++l) {
        bool forcer = false;
        lignes << liste->Contenu()->GetTexte(liste, 0, l);
        hints << liste->Contenu()->GetHint(liste, 0, l, forcer);
      }
      if (c.ligne == -1) {
        selec->BoutonFermer()->click();
        return;
      }
      if (c.ligne >= 0) liste->SelectionnerLignes({c.ligne});
      selec->BoutonValider()->click();
    });
    frame->BtnParcourirIdentifiant()->click();
    EXPECT_TRUE(pilote.Execute());
    EXPECT_EQ(titre, u"Choix de la revendication pour l'attribut : Identifiant unique"_qs);
    EXPECT_EQ(lignes, (QStringList{u"Identifiant"_qs, u"Nom de famille"_qs, u"Groupe"_qs, u"Identifiant bis"_qs}));
    EXPECT_EQ(hints, (QStringList{u"urn:upn"_qs, u"urn:nom"_qs, u"urn:groupe"_qs, u"urn:upn"_qs}));
    EXPECT_EQ(selection, std::vector<int32_t>{c.selectionnee});
    EXPECT_EQ(Montre(frame->EdtClaimIdentifiantUnique()), c.attendu);
  }
}

class FrameASConfigClientWsFed : public testing::Test {
 protected:
  FrameASConfigClientWsFed() {
    frame.reset(TOvSkinFrame::Construire<TFrameASConfigClientWsFed>(
        &proprietaire, std::vector<TypeProfilUtilisateurCas>{pucProfesseurs, pucEleves},
        QStringList{u"Enseignants"_qs, u"Élèves"_qs}));
    frame->ChoixRevendication = choix.Fonction();
    param.Claims = kClaims;
    param.RechercheParIdentite = true;
    param.NamespacesAttributs[auwfIdentifiantUnique] = u"urn:upn"_qs;
    param.NamespacesAttributs[auwfNom] = u"urn:nom"_qs;
    param.NamespacesAttributs[auwfPrenom] = u"urn:absent"_qs;
    param.NamespacesAttributs[auwfGroupe] = u"urn:groupe"_qs;
    param.FiltresGroupes[pucProfesseurs].Valeurs = {u"prof"_qs, u"enseignant"_qs};
    param.UrlLogin = u"https://idp/login"_qs;
  }
  // Per row, whether its edit is enabled, then grpGroupes.
  QString Activations() const {
    QString s;
    for (const auto a : {auwfIdentifiantUnique, auwfNom, auwfPrenom, auwfDateNaissance, auwfCodePostal, auwfGroupe})
      s += frame->Edit(a)->isEnabled() && frame->Bouton(a)->isEnabled() ? u'1' : u'0';
    return s + u'/' + (frame->GrpGroupes()->isEnabled() ? u'1' : u'0');
  }

  QWidget proprietaire;
  std::unique_ptr<TFrameASConfigClientWsFed> frame;
  TypeChoixEssai choix;
  TypeParamAuthWsFed param;
};

TEST_F(FrameASConfigClientWsFed, LignesDeGroupesParProfil) {
  ASSERT_EQ(frame->LibellesGroupes().size(), 2u);
  EXPECT_EQ(frame->LibellesGroupes()[0]->objectName(), u"pucProfesseurs"_qs);
  EXPECT_EQ(frame->LibellesGroupes()[1]->Caption(), u"Élèves :"_qs);
  EXPECT_EQ(frame->EditsGroupes()[1]->property("Tag").toInt(), static_cast<int>(pucEleves));
  EXPECT_EQ(frame->GrpGroupes()->Caption(), u"Personnalisation des valeurs de l'attribut Groupe utilisateur"_qs);
  EXPECT_EQ(frame->ChkRechercheParIdentite()->Caption(), u"Recherche par identité"_qs);
  EXPECT_EQ(frame->Libelle(auwfDateNaissance)->Caption(), u"Date de naissance"_qs);
}

// Shown and read back: an unknown URI reads back empty; the other fields are kept.
TEST_F(FrameASConfigClientWsFed, AfficheEtRelit) {
  param.FEntityId = u"entite"_qs;
  frame->AfficherParamAuthWsFed(param);
  EXPECT_EQ(Montre(frame->Edit(auwfIdentifiantUnique)), u"Identifiant <urn:upn>"_qs);
  EXPECT_EQ(Montre(frame->Edit(auwfPrenom)), u"Ne pas lire cet attribut <>"_qs);
  EXPECT_EQ(frame->EditsGroupes()[0]->text(), u"prof;enseignant"_qs);
  frame->EditsGroupes()[1]->setText(u" eleve ; ;apprenant"_qs);
  const TypeParamAuthWsFed lu = frame->LireParamAuthWsFed();
  EXPECT_EQ(lu.NamespacesAttributs[auwfPrenom], QString());
  EXPECT_EQ(lu.NamespacesAttributs[auwfNom], u"urn:nom"_qs);
  EXPECT_EQ(lu.FiltresGroupes[pucEleves].Valeurs, (QStringList{u"apprenant"_qs, u"eleve"_qs}));
  EXPECT_EQ(lu.FEntityId, u"entite"_qs);
  EXPECT_EQ(lu.UrlLogin, u"https://idp/login"_qs);
  EXPECT_TRUE(lu.RechercheParIdentite);
}

// The search by identity and the group claim decide the rows and the group
// box; values are kept while disabled; read-only disables everything.
TEST_F(FrameASConfigClientWsFed, ReglesDActivation) {
  frame->AfficherParamAuthWsFed(param);
  EXPECT_EQ(Activations(), u"111111/1"_qs);
  frame->ChkRechercheParIdentite()->SetChecked(false);
  EXPECT_EQ(Activations(), u"100000/0"_qs);
  const TypeParamAuthWsFed lu = frame->LireParamAuthWsFed();
  EXPECT_FALSE(lu.RechercheParIdentite);
  EXPECT_EQ(lu.NamespacesAttributs[auwfGroupe], u"urn:groupe"_qs);
  EXPECT_EQ(lu.FiltresGroupes[pucProfesseurs].Valeurs, (QStringList{u"enseignant"_qs, u"prof"_qs}));
  frame->ChkRechercheParIdentite()->SetChecked(true);
  EXPECT_EQ(Activations(), u"111111/1"_qs);

  // "Ne pas lire cet attribut" for the group: entry 0 offered, the box disabled.
  choix.Reponse = 0;
  frame->Bouton(auwfGroupe)->click();
  EXPECT_EQ(choix.Libelles.value(0), u"Ne pas lire cet attribut"_qs);
  EXPECT_EQ(choix.Libelles.size(), 5);
  EXPECT_EQ(choix.Defaut, 3);
  EXPECT_EQ(Activations(), u"111111/0"_qs);
  choix.Reponse = 3;
  frame->BtnParcourirClick(static_cast<int32_t>(auwfGroupe));
  EXPECT_EQ(Activations(), u"111111/1"_qs);

  frame->SetLectureSeule(true);
  EXPECT_EQ(Activations(), u"000000/0"_qs);
  EXPECT_FALSE(frame->ChkRechercheParIdentite()->isEnabled());
}

// Without claims the identifier offers nothing, the other rows "Ne pas lire
// cet attribut" alone.
TEST_F(FrameASConfigClientWsFed, SansClaims) {
  param.Claims.clear();
  frame->AfficherParamAuthWsFed(param);
  frame->BtnParcourirClick(static_cast<int32_t>(auwfIdentifiantUnique));
  EXPECT_TRUE(choix.Libelles.isEmpty());
  frame->BtnParcourirClick(static_cast<int32_t>(auwfNom));
  EXPECT_EQ(choix.Libelles, QStringList{u"Ne pas lire cet attribut"_qs});
  EXPECT_EQ(choix.Titres.value(1), u"Choix de la revendication pour l'attribut : Nom"_qs);
}

}  // namespace
}  // namespace orvane
