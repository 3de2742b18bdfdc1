/*
 * Exercises the pages an administrable entity puts in a tab bar: their creation, release,
 * activation, choice and refresh. A test entity supplies the pages and lets each test set its
 * availability, lock and login answer, while a recording tab bar turns the calls it receives into
 * a journal that tests compare as an exact list. The entity keeps a plain pointer to the bar, so a
 * bar that dies before its entity has to be detached first.
 */
#include "console/serveurs/affichage_as.h"

#include "application/boucle/gestion_traitement_differe.h"
#include "application/skin/objet_affichage.h"
#include "console/serveurs/abonnes_entite_administrable_contrat.h"
#include "console/serveurs/entite_administrable.h"
#include "application/evenements/invocateur_multiple.h"
#include "foundation/base/dictionnaire_objet_par_classe.h"
#include "testing/modele_serveur_essai.h"
#include "testing/racines_temporaires_essai.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <set>

namespace orvane {
namespace {

// An entity with three pages, UN, DEUX and TROIS (no factory), whose
// availability, lock and login answer are the test's.
class TEntiteEssai : public TEntiteAdministrable {
 public:
  TEntiteEssai() : TEntiteAdministrable(nullptr, nullptr, QString(), QString()) {}

  TCollectionAffichage* CreerCollectionAffichage() override {
    // Counts the calls so that a test can prove the pages are built once. The count starts at 0
    // after the base constructor has run, so the 1 seen later comes from a call made on the
    // finished object.
    ++FCreations;
    auto* pages = new TCollectionAffichage(nullptr);
    // "deux" differs from "DEUX" by case alone, to provoke an identifier clash: four requests must
    // leave three pages.
    for (const QString& id : {u"UN"_qs, u"DEUX"_qs, u"TROIS"_qs, u"deux"_qs}) {
      // The null check covers an identifier for which no page is made. The caption is the
      // identifier in lower case, so DEUX gets "deux" and a test can tell the two values apart.
      if (TOngletAS* p = CreerObjetAffichage<TOngletAS>(*pages, id, this)) p->SetLibelle(id.toLower());
    }
    return pages;
  }
  void Verrouiller(bool verrouille) override { FVerrouille = verrouille; }
  uint8_t GenreEntite() override { return geaServeurLocal; }
  bool EstDisponible() override { return FDisponible; }
  QString TexteInaccessible() override { return u"inaccessible"_qs; }
  // Counts the request before answering, so a refused login is counted too. The lock is lifted
  // only when the login is accepted.
  bool Deverrouiller() override {
    ++FDemandesLogin;
    if (FLoginAccepte) FVerrouille = false;
    return FLoginAccepte;
  }

  void SetVerrouille(bool verrouille) { FVerrouille = verrouille; }
  // The static_cast is unchecked; it holds because CreerCollectionAffichage fills the collection
  // with TOngletAS pages alone. Adding another page type there would break this.
  TOngletAS* Page(const QString& id) const { return static_cast<TOngletAS*>(CollectionAffichage()->GetItemFromID(id)); }

  int FCreations = 0;
  int FDemandesLogin = 0;
  bool FDisponible = true;
  bool FLoginAccepte = true;
};

// A tab bar that records what it is asked.
class TMoteurEssai : public IMoteurAffichage {
 public:
  TCollectionAffichage* CollectionAffichee() const override { return FCollection; }
  // Claims success without making any page current. A test that goes through the bar therefore
  // finds the request in the journal and the current page unchanged.
  bool SelectionnerObjetParAdresse(const QString& adresse, bool forcer) override {
    Journal.append(u"adresse "_qs + adresse + (forcer ? u" forcer"_qs : QString()));
    return true;
  }
  void Actualiser(bool garderOnglets) override {
    Journal.append(garderOnglets ? u"actualiser garder"_qs : u"actualiser"_qs);
  }
  // Reacts only to the collection on show, then clears the pointer, so a second call with the same
  // collection adds nothing to the journal.
  void OublierCollection(TCollectionAffichage* collection) override {
    if (collection == FCollection) {
      Journal.append(u"oublier"_qs);
      FCollection = nullptr;
    }
  }

  // Not owned: the tests point it at the entity's own collection, which the entity frees.
  TCollectionAffichage* FCollection = nullptr;
  QStringList Journal;
};

// A factory whose page needs an entity of class T.
template <class T>
class TInstanciateurEssai : public TInstanciateurFrameAS {
 public:
  using TInstanciateurFrameAS::TInstanciateurFrameAS;
  QWidget* CreerFrame(QWidget*) override {
    // Called for its class check alone; the frame is null because the tests look only at whether
    // an exception comes out.
    EntiteEn<T>();
    return nullptr;
  }
};

// Tells whether the pages were already gone when the entity told its destruction.
class TAbonneDestruction : public TObjetInterfacable, public IAbonneAvantDestructionEntiteAdministrable {
 public:
  TAbonneDestruction(TEntiteAdministrable* entite, bool* pagesParties)
      : TObjetInterfacable(true), FEntite(entite), FPagesParties(pagesParties) {}
  // The answer has to be taken during the notification, since the entity can no longer be asked
  // afterwards. A null collection means the pages went first.
  void AvantDestruction() override { *FPagesParties = FEntite->CollectionAffichage() == nullptr; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IAbonneAvantDestructionEntiteAdministrable>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  // A plain pointer, so the subscriber does not keep alive the entity whose end it is waiting for.
  TEntiteAdministrable* FEntite;
  bool* FPagesParties;
};

TEST(PagesEntite, DeclaredOnceAndFreedBeforeTheEntityGoes) {
  TMoteurEssai moteur;
  // Starts false, so the test also fails if the subscriber is never notified.
  bool pagesParties = false;
  {
    // The inner block ends the entity while the bar and the flag it writes to are still alive, so
    // both can be read afterwards.
    IPtr<TEntiteEssai> entite(Creer<TEntiteEssai>());
    EXPECT_EQ(entite->FCreations, 1);
    ASSERT_NE(entite->CollectionAffichage(), nullptr);
    // The identifier taken twice ("deux") keeps the first page only.
    EXPECT_EQ(entite->CollectionAffichage()->Nombre(), 3);
    EXPECT_EQ(entite->Page(u"DEUX"_qs)->Libelle(), u"deux"_qs);
    EXPECT_EQ(entite->CollectionAffichage()->ObjetAffichageCourant(), nullptr);

    EXPECT_FALSE(entite->EstAffiche());
    moteur.FCollection = entite->CollectionAffichage();
    entite->SetMoteurAffichage(&moteur);
    EXPECT_TRUE(entite->EstAffiche());
    entite->AbonnesAvantDestruction()->Abonner(static_cast<IAbonneAvantDestructionEntiteAdministrable*>(
                                                   Creer<TAbonneDestruction>(entite.get(), &pagesParties)),
                                               false);
  }
  EXPECT_TRUE(pagesParties);
  // One "oublier" shows that the bar was handed the very collection it was showing, since
  // OublierCollection compares the pointers before it records.
  EXPECT_EQ(moteur.Journal, QStringList{u"oublier"_qs});
}

TEST(PagesEntite, TabsShareTheirDictionariesAndKeepTheirStripName) {
  IPtr<TEntiteEssai> entite(Creer<TEntiteEssai>());
  TOngletAS* un = entite->Page(u"UN"_qs);
  ASSERT_NE(un->SousCollection(), nullptr);
  EXPECT_EQ(un->SousCollection()->Owner(), un);
  EXPECT_EQ(un->SousCollection()->DictionnaireObjets(), entite->CollectionAffichage()->DictionnaireObjets());
  EXPECT_EQ(un->SousCollection()->Extensions(), entite->CollectionAffichage()->Extensions());
  EXPECT_FALSE(un->AvecImages());
  un->ChargerImages(u"ConsoleUtilisateurConnecte"_qs);
  EXPECT_EQ(un->NomImages(), u"ConsoleUtilisateurConnecte"_qs);
  EXPECT_TRUE(un->AvecImages());
  un->ChargerImages(QString());
  EXPECT_FALSE(un->AvecImages());
}

TEST(PagesEntite, ActivationAsksTheLoginOnlyWithTheCheckFlag) {
  struct Cas {
    const char* nom;
    bool verifier;
    bool loginAccepte;
    bool resultat;
    int demandesLogin;
  };
  // In the refused row, Deverrouiller counts one request and returns false, so activation fails
  // and DEUX does not become current. The first row succeeds with the lock still on and no request
  // at all.
  const Cas cas[] = {
      {"without check: at once", false, false, true, 0},
      {"check, login accepted", true, true, true, 1},
      {"check, login refused", true, false, false, 1},
  };
  for (const Cas& c : cas) {
    IPtr<TEntiteEssai> entite(Creer<TEntiteEssai>());
    entite->SetVerrouille(true);
    entite->FLoginAccepte = c.loginAccepte;
    EXPECT_EQ(SelectionnerObjetAffichage(entite->Page(u"DEUX"_qs), false, c.verifier), c.resultat) << c.nom;
    EXPECT_EQ(entite->FDemandesLogin, c.demandesLogin) << c.nom;
    // Compared with the same expected value as the result: the page is current exactly when the
    // activation reports success.
    EXPECT_EQ(entite->Page(u"DEUX"_qs)->EstCourant(), c.resultat) << c.nom;
  }
}

TEST(PagesEntite, FactoriesCheckTheirEntitysClass) {
  IPtr<TEntiteEssai> entite(Creer<TEntiteEssai>());
  TOngletAS* un = entite->Page(u"UN"_qs);
  un->SetInstanciateur(Creer<TInstanciateurEssai<TEntiteEssai>>(entite.get()));
  EXPECT_NO_THROW(un->Instanciateur()->CreerFrame(nullptr));
  // Same entity, but a factory that wants another entity class, so EntiteEn has to refuse it.
  IPtr<IInstanciateurFrameAS> autre(
      Creer<TInstanciateurEssai<TEntiteAdministrableListeServeursADistance>>(entite.get()));
  try {
    autre->CreerFrame(nullptr);
    // Reached only if CreerFrame returns normally; without it, a missing exception would let the
    // test pass.
    ADD_FAILURE() << "no error";
  } catch (const EInvalidCast& e) {
    EXPECT_EQ(e.Message(), u"Transtypage de classe incorrect"_qs);
  }
  EXPECT_TRUE(Interroger<IInstanciateurFrameAS>(static_cast<IInterface*>(autre.get())));
}

TEST(PagesEntite, AfficherPage) {
  struct Cas {
    const char* nom;
    bool disponible;
    bool verrouille;
    const char16_t* courant;  // the page current beforehand, or null
    std::set<QString> masquees;
    const char16_t* demandee;
    const char16_t* courantApres;  // null: none
    QStringList journal;
  };
  // With UN and DEUX masked, a request for DEUX falls back to TROIS, the first page left, hence
  // "adresse TROIS". Rows served by the bar expect no current page because the test bar only
  // records. The locked row bypasses the bar: its journal is empty and TROIS is current directly.
  const Cas cas[] = {
      {"unreachable", false, false, nullptr, {}, u"DEUX", nullptr, {}},
      {"a page current already", true, false, u"UN", {}, u"DEUX", u"UN", {}},
      {"unknown identifier", true, false, nullptr, {}, u"QUATRE", nullptr, {}},
      {"the bar selects it", true, false, nullptr, {}, u"deux", nullptr, {u"adresse DEUX"_qs}},
      {"not selectable: the first that is",
       true,
       false,
       nullptr,
       {u"UN"_qs, u"DEUX"_qs},
       u"DEUX",
       nullptr,
       {u"adresse TROIS"_qs}},
      {"none selectable", true, false, nullptr, {u"UN"_qs, u"DEUX"_qs, u"TROIS"_qs}, u"DEUX", nullptr, {}},
      {"locked: made current without login", true, true, nullptr, {}, u"TROIS", u"TROIS", {}},
  };
  for (const Cas& c : cas) {
    IPtr<TEntiteEssai> entite(Creer<TEntiteEssai>());
    TMoteurEssai moteur;
    moteur.FCollection = entite->CollectionAffichage();
    entite->SetMoteurAffichage(&moteur);
    entite->FDisponible = c.disponible;
    entite->SetVerrouille(c.verrouille);
    if (c.courant) entite->CollectionAffichage()->SetObjetAffichageCourant(entite->Page(QString::fromUtf16(c.courant)));
    for (const QString& id : c.masquees) entite->Page(id)->SetActif(false);
    entite->AfficherPage(QString::fromUtf16(c.demandee));
    TObjetAffichage* apres = entite->CollectionAffichage()->ObjetAffichageCourant();
    // No current page and a null expectation both become an empty string, so "none" compares equal
    // to "none".
    EXPECT_EQ(apres ? apres->Identifiant() : QString(), c.courantApres ? QString::fromUtf16(c.courantApres) : QString())
        << c.nom;
    EXPECT_EQ(moteur.Journal, c.journal) << c.nom << ": " << moteur.Journal.join(u", "_qs).toStdString();
    EXPECT_EQ(entite->FDemandesLogin, 0) << c.nom;
    // The bar is declared after the entity and so is destroyed first; left attached, it would be
    // called through a dangling pointer when the entity gives up its pages.
    entite->SetMoteurAffichage(nullptr);
  }
}

TEST(PagesEntite, TheRefreshObjectRebuildsTheTabsOnAChange) {
  IPtr<TEntiteEssai> entite(Creer<TEntiteEssai>());
  entite->EnregistrerObjet(Creer<TGestionActualisationMoteurAffichage>(entite.get()), true, false, true);
  entite->ActiverActualisation(true);
  TOngletAS* deux = entite->Page(u"DEUX"_qs);
  bool visible = true;
  QString libelle = u"deux"_qs;
  // Captures by reference, so each step changes what the handler answers just by assigning visible
  // and libelle before the refresh.
  deux->OnMiseAJour = [&](TObject* contexte, TObjetAffichage* o, TypeMiseAJourObjetAffichage& e) {
    EXPECT_EQ(contexte, entite.get());
    e.Visible = visible;
    // Sets the caption on every pass, even to the same text; the "no change" step shows that this
    // alone does not rebuild the tabs.
    o->SetLibelle(libelle);
  };
  TMoteurEssai moteur;
  moteur.FCollection = entite->CollectionAffichage();
  struct Pas {
    const char* nom;
    bool affichee;
    bool visible;
    QString libelle;
    QStringList journal;
  };
  // The steps build on each other, as entity and page are shared. Step one already asks for an
  // invisible page but has no bar; had it been applied then, step two would see no change and its
  // journal would be empty.
  const Pas pas[] = {
      {"not shown: nothing recomputed", false, false, u"deux"_qs, {}},
      {"shown, the flags recomputed late", true, false, u"deux"_qs, {u"actualiser"_qs}},
      {"no change", true, false, u"deux"_qs, {}},
      {"a caption", true, false, u"Deux"_qs, {u"actualiser"_qs}},
      {"visible again", true, true, u"Deux"_qs, {u"actualiser"_qs}},
  };
  for (const Pas& p : pas) {
    // The bar is shared by the steps too, so its journal is emptied to hold one step's calls.
    moteur.Journal.clear();
    entite->SetMoteurAffichage(p.affichee ? &moteur : nullptr);
    visible = p.visible;
    libelle = p.libelle;
    // Through the refresh service's normal list.
    entite->ServiceActualisation()->Actualiser(false);
    EXPECT_EQ(moteur.Journal, p.journal) << p.nom;
  }
  EXPECT_TRUE(deux->Visible());
  entite->SetMoteurAffichage(nullptr);
}

TEST(PagesEntite, AServerModelRefreshesItsTabsFromItsNormalList) {
  // A model named by a GUID makes its folder under the machine data root.
  test::TRacinesTemporaires racines;
  // The model receives this list's address, so the list is declared first and outlives it.
  QStringList journal;
  TGestionServeurAdministreSignale::TypeParametresSignale p;
  p.GUID = u"{0D4C1E59-3E43-4C55-9C8B-6E0E4D3B9A11}"_qs;
  IPtr<test::TModeleServeurEssai> modele(Creer<test::TModeleServeurEssai>(p, &journal));
  // Here the model brings its own refresh object, whereas the previous test had to register one by
  // hand.
  ASSERT_NE(modele->GetObjet<TGestionActualisationMoteurAffichage>(), nullptr);
  TOngletAS* page = CreerObjetAffichage<TOngletAS>(*modele->CollectionAffichage(), u"P"_qs, modele.get());
  // Hiding the page is the one change that makes the refresh rebuild the tabs, giving a single
  // "actualiser".
  page->OnMiseAJour = [](TObject*, TObjetAffichage*, TypeMiseAJourObjetAffichage& e) { e.Visible = false; };
  TMoteurEssai moteur;
  moteur.FCollection = modele->CollectionAffichage();
  modele->SetMoteurAffichage(&moteur);
  modele->ActiverActualisation(true);
  modele->ServiceActualisation()->Actualiser(false);
  EXPECT_EQ(moteur.Journal, QStringList{u"actualiser"_qs});
  modele->SetMoteurAffichage(nullptr);
}

}  // namespace
}  // namespace orvane
