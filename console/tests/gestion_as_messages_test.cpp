/*
 * Checks a queue of server messages and the object that shows them, both attached to one small
 * entity whose clock the test moves by hand. A message enters through SurAjoutMessage, waits in
 * the queue, and leaves either by ExtraireMessage or by the shower's Actualiser, which hands it to
 * the message service that the test records. The fixture registers that service and a wait object
 * in the global extension dictionary and removes them again, since the dictionary outlives each
 * test.
 */
#include "console/serveurs/gestion_as_messages.h"

#include "application/boucle/gestion_traitement_differe.h"
#include "application/skin/objet_affichage.h"
#include "console/services/crochets_fenetre_principale.h"
#include "foundation/systeme/attente.h"
#include "serialisation/registry/dictionnaire_extensions.h"
#include "testing/application_essai.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace orvane {
namespace {

// An entity on a tick source that the test moves.
class TEntiteMessagesEssai : public TEntiteAdministrable {
 public:
  TEntiteMessagesEssai(IGestionTraitementDiffere* traitements, TypeInstantCompteur* tick)
      : TEntiteAdministrable(nullptr, traitements, QString(), QString(), [tick] { return *tick; }) {}
  TCollectionAffichage* CreerCollectionAffichage() override { return new TCollectionAffichage(nullptr); }
  void Verrouiller(bool) override {}
  uint8_t GenreEntite() override { return geaServeurLocal; }
  bool EstDisponible() override { return true; }
  QString TexteInaccessible() override { return QString(); }
  bool Deverrouiller() override { return true; }
};

// Answers nothing; its mere presence on the entity is what makes the entity count as displayed.
class TMoteurMessagesEssai : public IMoteurAffichage {
 public:
  TCollectionAffichage* CollectionAffichee() const override { return nullptr; }
  bool SelectionnerObjetParAdresse(const QString&, bool) override { return false; }
  void Actualiser(bool) override {}
  void OublierCollection(TCollectionAffichage*) override {}
};

// Records the messages and may act while one is shown.
class TMessagesAvecAction : public test::TMessagesEnregistres {
 public:
  int32_t MessageAvecDelai(const QString& texte, const QString& titre, int32_t delai, TypeMessageSimple type,
                           TypeBoutonsMessage boutons, bool attendre, uint8_t modalite, uint8_t options) override {
    const int32_t r =
        TMessagesEnregistres::MessageAvecDelai(texte, titre, delai, type, boutons, attendre, modalite, options);
    // Runs after the base has recorded the message, so an action that triggers a nested refresh
    // finds the current message already in the list.
    if (PendantAffichage) PendantAffichage();
    return r;
  }
  std::function<void()> PendantAffichage;
};

// A wait object whose one answer that matters is EnCours, which the test sets directly.
class TAttenteEssai : public TObjetInterfacable, public IAttente {
 public:
  TAttenteEssai() : TObjetInterfacable(true) {}
  void Attendre(IConditionFinDAttente*, int64_t) override {}
  bool AttenteEnCours() override { return EnCours; }
  void* DesactiverFenetres() override { return nullptr; }
  void ReactiverFenetres(void*) override {}
  void Reveiller(TThread*) override {}
  bool EnCours = false;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IAttente>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }
};

class MessagesServeur : public testing::Test {
 protected:
  MessagesServeur() {
    TDictionnaireExtensions& d = TSingletonDictionnaireExtensions::GetDictionnaireExtensions();
    d.AjouterExtension(IPileGestionMessageSimple::IID,
                       IPtr<IPileGestionMessageSimple>(Creer<TPileGestionMessageSimple>(messages_.get())));
    d.AjouterExtension(IAttente::IID, IPtr<IAttente>(attente_.get()));
    // The fixture keeps plain pointers and frees neither object: they are made for the entity,
    // which finds them again by their class.
    file_ = Creer<TGestionASMessages>(entite_.get());
    afficheur_ = Creer<TAfficheurMessagesServeurAS>(entite_.get());
  }
  ~MessagesServeur() override {
    // moteur_ is declared after entite_ and so is destroyed before it; the entity has to drop the
    // pointer first.
    entite_->SetMoteurAffichage(nullptr);
    TDictionnaireExtensions& d = TSingletonDictionnaireExtensions::GetDictionnaireExtensions();
    d.SupprimerExtension(IAttente::IID);
    d.SupprimerExtension(IPileGestionMessageSimple::IID);
    // A test may have installed a hook that captures one of its local variables by reference; it
    // must be gone once the test body has ended.
    DefinirCrochetApplicationMinimisee({});
  }
  void Recevoir(const QString& texte, bool html = false) { file_->SurAjoutMessage(texte, u"Serveur"_qs, html); }
  // Empties the queue: ExtraireMessage drops the messages that are too old, gives the oldest one
  // left, and returns false when there is none.
  QStringList Extraits() {
    QStringList textes;
    TypeMessagesServeur m;
    while (file_->ExtraireMessage(m)) textes << m.Message;
    return textes;
  }

  // In milliseconds. Declared before entite_, whose constructor takes its address.
  TypeInstantCompteur tick_ = 1'000'000;
  IPtr<TGestionTraitementDiffere> traitements_ = Creer<TGestionTraitementDiffere>();
  IPtr<TEntiteMessagesEssai> entite_ = Creer<TEntiteMessagesEssai>(traitements_.get(), &tick_);
  IPtr<TMessagesAvecAction> messages_ = Creer<TMessagesAvecAction>();
  IPtr<TAttenteEssai> attente_ = Creer<TAttenteEssai>();
  TMoteurMessagesEssai moteur_;
  TGestionASMessages* file_ = nullptr;
  TAfficheurMessagesServeurAS* afficheur_ = nullptr;
};

TEST_F(MessagesServeur, LesDeuxObjetsSontEnregistresSousLeurClasse) {
  EXPECT_EQ(entite_->GetObjet<TGestionASMessages>(), file_);
  EXPECT_EQ(entite_->GetObjet<TAfficheurMessagesServeurAS>(), afficheur_);
}

TEST_F(MessagesServeur, LesVieuxMessagesPartentAvantChaqueAjoutEtExtraction) {
  struct Cas {
    const char* nom;
    std::vector<int64_t> receptions;  // ms after the start, in order
    int64_t extraction;               // ms after the start
    QStringList restent;
  };
  // A message stays up to an age of 20,999 ms and goes at 21,000. In the last row the ages at
  // extraction are 30,500, 30,000, 21,500 and 20,500 ms, so the message received at 10,000 alone
  // is left.
  const std::vector<Cas> cas = {
      {"aucun trop vieux", {0, 1000}, 20'999, {u"0"_qs, u"1000"_qs}},
      {"21 secondes entières : parti", {0, 1000}, 21'000, {u"1000"_qs}},
      {"reçu 25 s avant", {0}, 25'000, {}},
      {"les plus vieux jusqu'au premier jeune", {0, 500, 9000, 10'000}, 30'500, {u"10000"_qs}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    const TypeInstantCompteur debut = tick_;
    for (const int64_t r : c.receptions) {
      tick_ = debut + r;
      Recevoir(QString::number(r));
    }
    tick_ = debut + c.extraction;
    EXPECT_EQ(Extraits(), c.restent);
    tick_ += 60'000;
  }
}

TEST_F(MessagesServeur, UnAjoutDemandeUneActualisationEtLaFileEstBornee) {
  EXPECT_FALSE(traitements_->ExisteTraitementEnAttente());
  Recevoir(u"un"_qs);
  EXPECT_TRUE(traitements_->ExisteTraitementEnAttente());
  EXPECT_EQ(file_->NombreMaxMessages(), kNombreMaxMessagesServeur);
  // With room for two, the arrival of the third message pushes out the oldest, "un".
  file_->SetNombreMaxMessages(2);
  Recevoir(u"deux"_qs);
  Recevoir(u"trois"_qs);
  EXPECT_EQ(Extraits(), (QStringList{u"deux"_qs, u"trois"_qs}));
}

TEST_F(MessagesServeur, AffichageSeulementServeurAfficheSansAttente) {
  Recevoir(u"premier"_qs);
  Recevoir(u"<b>second</b>"_qs, true);
  afficheur_->Actualiser();  // not displayed
  attente_->EnCours = true;
  entite_->SetMoteurAffichage(&moteur_);
  afficheur_->Actualiser();  // a wait runs
  // Neither refresh may take a message out: both must still be queued for the moment when the
  // entity is displayed and no wait runs.
  EXPECT_TRUE(messages_->Messages.isEmpty());
  EXPECT_EQ(file_->NombreMessages(), 2);
  attente_->EnCours = false;
  afficheur_->Actualiser();
  EXPECT_EQ(messages_->Messages, (QStringList{u"3|Serveur|premier"_qs, u"3|Serveur|<b>second</b>"_qs}));
  // Of the three figures, the middle one alone differs between the plain and the HTML message.
  EXPECT_EQ(messages_->Details, (QStringList{u"8|0|10000"_qs, u"8|1|10000"_qs}));
  EXPECT_EQ(file_->NombreMessages(), 0);
}

TEST_F(MessagesServeur, MinimiseeLesMessagesSontPerdus) {
  entite_->SetMoteurAffichage(&moteur_);
  bool minimisee = true;
  DefinirCrochetApplicationMinimisee([&minimisee] { return minimisee; });
  Recevoir(u"perdu"_qs);
  // This refresh takes the message out without showing it; otherwise it would appear late, once
  // the application is no longer minimised.
  afficheur_->Actualiser();
  minimisee = false;
  Recevoir(u"vu"_qs);
  afficheur_->Actualiser();
  EXPECT_EQ(messages_->Messages, (QStringList{u"3|Serveur|vu"_qs}));
}

TEST_F(MessagesServeur, UneActualisationPendantUnAffichageNeRelancePasLaBoucle) {
  entite_->SetMoteurAffichage(&moteur_);
  int imbriquees = 0;
  messages_->PendantAffichage = [&] {
    ++imbriquees;
    // Acting on the first message alone keeps the test finite: an action that added a message at
    // each display would feed the loop for ever.
    if (imbriquees == 1) {
      Recevoir(u"pendant"_qs);
      afficheur_->Actualiser();
    }
  };
  Recevoir(u"a"_qs);
  Recevoir(u"b"_qs);
  Recevoir(u"c"_qs);
  afficheur_->Actualiser();
  // The outer loop shows every message once, the one received meanwhile included.
  EXPECT_EQ(messages_->Messages,
            (QStringList{u"3|Serveur|a"_qs, u"3|Serveur|b"_qs, u"3|Serveur|c"_qs, u"3|Serveur|pendant"_qs}));
}

}  // namespace
}  // namespace orvane
