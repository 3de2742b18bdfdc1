/*
 * Checks the console's automatic lock without waiting: the lock takes its time from a counter the
 * tests move by hand, its delay from a settings file in a temporary folder and its entities from a
 * test server manager. Each test builds a lock through the fixture, which also subscribes a
 * recorder to its notices. The test then acts on the lock, its activity watcher or a model, and
 * compares the lock flags, the watcher's state and the recorded letters. To make time pass, a test
 * moves the counter and then calls VerifierEcheance.
 */
#include "console/serveurs/verrouillage_administration_authentification.h"

#include "application/evenements/invocateur_multiple.h"
#include "application/parametres/persistance_parametres_applicatif.h"
#include "communication/interlocuteurs/interlocuteur.h"
#include "foundation/base/exceptions.h"
#include "testing/gestion_serveurs_essai.h"
#include "testing/racines_temporaires_essai.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QString>

#include <functional>
#include <vector>

namespace orvane {
namespace {

// Records the lock's notices as "V" (locked) and "D".
class TAbonneVerrouEssai : public TObjetInterfacable, public INotificationChangementVerrouillageIU {
 public:
  // Keeps only the address of the string, which must therefore outlive the recorder.
  explicit TAbonneVerrouEssai(QString* journal) : TObjetInterfacable(true), FJournal(journal) {}
  void SurChangementVerrouillage(bool verrou) override { FJournal->append(verrou ? u'V' : u'D'); }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<INotificationChangementVerrouillageIU>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  QString* FJournal;
};

class Verrouillage : public testing::Test {
 protected:
  Verrouillage() { fichier_ = racines_.Racine() + u"/AdminServeur.xcfg"_qs; }

  IPtr<TPersistanceParametresApplicatif> Parametres() {
    return Creer<TPersistanceParametresApplicatif>(fichier_, nullptr, u"1.0"_qs);
  }
  // Replaces the whole file with one ROOT element around the section, which goes in unescaped and
  // so must be well-formed XML; an empty section gives an empty ROOT. The file is closed on
  // return, so settings created afterwards find the full text. A failed ASSERT leaves this helper
  // only, not the calling test.
  void Ecrire(const QString& section) {
    QFile f(fichier_);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(
        (u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><ROOT VERSION=\"1.0\">"_qs + section + u"</ROOT>"_qs).toUtf8());
  }
  // Without settings the lock runs on its default delay. The clock is a closure over the fixture,
  // so a later change of maintenant_ is seen by locks already built. The recorders of successive
  // locks all append to the same notices_.
  IPtr<TVerrouillageAdminAS> Verrou(IPersistanceParametresApplicatif* parametres = nullptr) {
    IPtr<TVerrouillageAdminAS> v(
        Creer<TVerrouillageAdminAS>(gestion_.get(), parametres, [this] { return maintenant_; }));
    v->GetNotificationChangement()->Abonner(
        static_cast<INotificationChangementVerrouillageIU*>(Creer<TAbonneVerrouEssai>(&notices_)), false);
    return v;
  }

  test::TRacinesTemporaires racines_;
  QString fichier_;
  // In milliseconds, while the delays are in seconds: the default delay of 180 ends after 180000.
  TypeInstantCompteur maintenant_ = 1000000;
  QStringList journal_;
  QString notices_;
  // Declared last and so destroyed first: the models left in its Serveurs were given the address
  // of journal_, which must still exist then.
  IPtr<test::TGestionServeursEssai> gestion_ = Creer<test::TGestionServeursEssai>();
};

// The stored delay: read when it is an integer the timer can hold, else the
// default stays (a negative or too large one is ignored).
TEST_F(Verrouillage, DelaiLuDesParametres) {
  struct Cas {
    const char* nom;
    QString section;
    int32_t delai;
  };
  // The two limit cases follow from a 32-bit count of milliseconds, whose maximum is 2147483647:
  // 2147483 seconds make 2147483000, which fits, and 2147484 make 2147484000, which does not. Zero
  // is a valid stored value and not a reason to fall back to 180.
  const std::vector<Cas> cas = {
      {"absent", QString(), 180},
      {"dix minutes",
       u"<ControleurActiviteUtilisateur VERSION=\"1\"><Delai>600</Delai></ControleurActiviteUtilisateur>"_qs, 600},
      {"zero", u"<ControleurActiviteUtilisateur VERSION=\"1\"><Delai>0</Delai></ControleurActiviteUtilisateur>"_qs, 0},
      {"texte", u"<ControleurActiviteUtilisateur VERSION=\"1\"><Delai>dix</Delai></ControleurActiviteUtilisateur>"_qs,
       180},
      {"vide", u"<ControleurActiviteUtilisateur VERSION=\"1\"><Delai/></ControleurActiviteUtilisateur>"_qs, 180},
      {"negatif", u"<ControleurActiviteUtilisateur VERSION=\"1\"><Delai>-5</Delai></ControleurActiviteUtilisateur>"_qs,
       180},
      {"maximum", u"<ControleurActiviteUtilisateur><Delai>2147483</Delai></ControleurActiviteUtilisateur>"_qs, 2147483},
      {"trop grand", u"<ControleurActiviteUtilisateur><Delai>2147484</Delai></ControleurActiviteUtilisateur>"_qs, 180},
      {"enorme", u"<ControleurActiviteUtilisateur><Delai>99999999999999</Delai></ControleurActiviteUtilisateur>"_qs,
       180},
  };
  // Every case rewrites the same file, so the settings and the lock are created anew after the
  // write.
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    Ecrire(c.section);
    const IPtr<TPersistanceParametresApplicatif> parametres = Parametres();
    const IPtr<TVerrouillageAdminAS> v = Verrou(parametres.get());
    EXPECT_EQ(v->GetDelai(), c.delai);
    // A delay of 0: no automatic lock.
    v->ActiverControleActivite(true);
    EXPECT_EQ(v->Controleur()->EstActif(), c.delai != 0);
  }
}

// The delay chosen is written (the node re-created, version 1, one element)
// and a second lock over the same file reads it; the countdown restarts.
TEST_F(Verrouillage, DelaiEcritPuisRelu) {
  // Starts from another version number and an extra child, to show that writing a delay replaces
  // the node instead of editing it: neither may survive.
  Ecrire(u"<ControleurActiviteUtilisateur VERSION=\"3\"><Delai>300</Delai><Autre/></ControleurActiviteUtilisateur>"_qs);
  {
    // The inner block releases the first lock and its settings before the file is opened again, so
    // the checks below rest on what was written and not on a live object.
    const IPtr<TPersistanceParametresApplicatif> parametres = Parametres();
    const IPtr<TVerrouillageAdminAS> v = Verrou(parametres.get());
    EXPECT_FALSE(v->Controleur()->EstActif());
    // Reading a stored delay left the watcher stopped; setting one starts it. Two calls in a row
    // must still leave a single node, holding the second value.
    v->SetDelai(1200);
    v->SetDelai(600);
    EXPECT_TRUE(v->Controleur()->EstActif());
    // A negative delay is refused by an exception, and the 600 set before it stays.
    EXPECT_THROW(v->SetDelai(-1), EArgumentOutOfRangeException);
    EXPECT_EQ(v->GetDelai(), 600);
  }
  const IPtr<TPersistanceParametresApplicatif> parametres = Parametres();
  TListeNoeudsDom noeuds;
  ASSERT_TRUE(parametres->Racine().selectNodes(u"ControleurActiviteUtilisateur"_qs, noeuds));
  ASSERT_EQ(noeuds.length(), 1);
  QString xml = noeuds.item(0).xml();
  // Drops line breaks with the blanks around them, so that the comparison does not depend on
  // indentation.
  xml.remove(QRegularExpression(u"\\s*\n\\s*"_qs));
  EXPECT_EQ(xml, u"<ControleurActiviteUtilisateur VERSION=\"1\"><Delai>600</Delai></ControleurActiviteUtilisateur>"_qs);
  EXPECT_EQ(Verrou(parametres.get())->GetDelai(), 600);
}

// The countdown: each activity restarts the full delay and moves the
// expected lock time; at its end everything is locked once, and activity no
// longer counts until the next start.
TEST_F(Verrouillage, CompteARebours) {
  const IPtr<test::TModeleVerrouEssai> a = test::ModeleVerrouEssai(u"A"_qs, &journal_);
  gestion_->Serveurs = {a};
  const IPtr<TVerrouillageAdminAS> v = Verrou();
  gestion_->Activer(a.get());
  v->SetVerrouille(false);
  TControleurActiviteUtilisateur* c = v->Controleur();
  ASSERT_TRUE(c->EstActif());
  const QDateTime premiere = v->GetHeureVerrouillage();
  // Compared with the real date, not with maintenant_, hence the margin of 2 seconds.
  EXPECT_NEAR(QDateTime::currentDateTime().secsTo(premiere), 180, 2);

  // Twice 170000 makes 340000, well past the delay of 180000, yet nothing locks because each
  // activity, a mouse move included, starts the count again.
  maintenant_ += 170000;
  c->VerifierEcheance();
  c->SignalerActivite();
  maintenant_ += 170000;
  c->VerifierEcheance();
  c->SignalerDeplacementSouris(QPoint(3, 4), true);
  // Not strictly later: the test moves only its own counter, so hardly any real time may have
  // passed.
  EXPECT_GE(v->GetHeureVerrouillage(), premiere);
  // One millisecond short of the delay since the mouse move; the next step reaches exactly 180000
  // and locks.
  maintenant_ += 179999;
  c->VerifierEcheance();
  EXPECT_FALSE(a->Verrouille());
  EXPECT_EQ(notices_, u"D"_qs);

  maintenant_ += 1;
  c->VerifierEcheance();
  EXPECT_TRUE(a->Verrouille());
  EXPECT_FALSE(c->EstActif());
  EXPECT_EQ(notices_, u"DV"_qs);
  // Once locked, the watcher is stopped: neither this activity nor 500000 more milliseconds may
  // start it again or add a second V.
  c->SignalerActivite();
  maintenant_ += 500000;
  c->VerifierEcheance();
  EXPECT_FALSE(c->EstActif());
  EXPECT_EQ(notices_, u"DV"_qs);
}

// The lock's transitions over two servers and a remote list's entity: flags,
// the watcher and the notices.
TEST_F(Verrouillage, Transitions) {
  struct Cas {
    const char* nom;
    // The entities unlocked before: A, B, L (the remote list); the watcher running.
    QString ouverts;
    bool avecListe;
    bool actif;
    std::function<void(TVerrouillageAdminAS*, TGestionServeurAdministre* a)> action;
    QString ouvertsApres;
    bool actifApres;
    QString notices;
  };
  // VerrouillerServeur(a, false) unlocks without starting the watcher, whereas
  // SetVerrouille(false) does both. SetVerrouille(true) locks the active entity alone, and the
  // watcher stops only when no entity is left open. Asking for the present state gives no notice,
  // and locking several entities at once gives a single V.
  const std::vector<Cas> cas = {
      {"connexion", u"AB"_qs, false, true, [](auto* v, auto* a) { v->VerrouillerServeur(a, true); }, u"B"_qs, true,
       u"V"_qs},
      {"deconnexion", QString(), false, false, [](auto* v, auto* a) { v->VerrouillerServeur(a, false); }, u"A"_qs,
       false, u"D"_qs},
      {"login", QString(), false, false, [](auto* v, auto*) { v->SetVerrouille(false); }, u"A"_qs, true, u"D"_qs},
      {"login deja fait", u"A"_qs, false, true, [](auto* v, auto*) { v->SetVerrouille(false); }, u"A"_qs, true,
       QString()},
      {"bouton, un autre ouvert", u"AB"_qs, false, true, [](auto* v, auto*) { v->SetVerrouille(true); }, u"B"_qs, true,
       u"V"_qs},
      {"bouton, le dernier", u"A"_qs, false, true, [](auto* v, auto*) { v->SetVerrouille(true); }, QString(), false,
       u"V"_qs},
      {"bouton, la liste ouverte", u"AL"_qs, true, true, [](auto* v, auto*) { v->SetVerrouille(true); }, u"L"_qs, true,
       u"V"_qs},
      {"bouton deja verrouille", QString(), false, false, [](auto* v, auto*) { v->SetVerrouille(true); }, QString(),
       false, QString()},
      {"tout", u"ABL"_qs, true, true, [](auto* v, auto*) { v->VerrouillerTout(); }, QString(), false, u"V"_qs},
      {"inactivite", u"AB"_qs, false, true,
       [this](auto* v, auto*) {
         // Exactly the default delay of 180 seconds after the watcher was started for this case.
         maintenant_ += 180000;
         v->Controleur()->VerifierEcheance();
       },
       QString(), false, u"V"_qs},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    const IPtr<test::TModeleVerrouEssai> a = test::ModeleVerrouEssai(u"A"_qs, &journal_);
    const IPtr<test::TModeleVerrouEssai> b = test::ModeleVerrouEssai(u"B"_qs, &journal_);
    const IPtr<test::TModeleVerrouEssai> l = test::ModeleVerrouEssai(u"L"_qs, &journal_);
    gestion_->Serveurs = {a, b};
    // L exists in every case but is known to the manager only here; otherwise it just stays
    // locked.
    gestion_->Liste = c.avecListe ? IPtr<TEntiteAdministrable>(l.get()) : nullptr;
    const IPtr<TVerrouillageAdminAS> v = Verrou();
    gestion_->Activer(a.get());
    EXPECT_EQ(v->EntiteActive(), a.get());
    a->Verrouiller(!c.ouverts.contains(u'A'));
    b->Verrouiller(!c.ouverts.contains(u'B'));
    l->Verrouiller(!c.ouverts.contains(u'L'));
    v->ActiverControleActivite(c.actif);
    // Cleared after the set-up, so that only the action's own notices are compared.
    notices_.clear();

    c.action(v.get(), a.get());

    QString ouverts;
    if (!a->Verrouille()) ouverts += u'A';
    if (!b->Verrouille()) ouverts += u'B';
    if (!l->Verrouille()) ouverts += u'L';
    EXPECT_EQ(ouverts, c.ouvertsApres);
    EXPECT_EQ(v->Controleur()->EstActif(), c.actifApres);
    EXPECT_EQ(notices_, c.notices);
    // The lock's state is that of the active entity alone, whatever B and L are.
    EXPECT_EQ(v->EstVerrouille(), a->Verrouille());
    // The manager outlives the case, so its active entity must not carry over to the next lock.
    gestion_->Activer(nullptr);
  }
}

// A model's main interlocutor connecting locks it and tells True; its
// disconnection unlocks it and tells False.
TEST_F(Verrouillage, ConnexionEtDeconnexionDUnModele) {
  const IPtr<TVerrouillageAdminAS> v = Verrou();
  // This model is given the lock, through which its connection changes reach the watcher and the
  // recorder.
  const IPtr<test::TModeleVerrouEssai> a = test::ModeleVerrouEssai(u"A"_qs, &journal_, v.get());
  a->Verrouiller(false);
  const IPtr<IInterlocuteur> interlocuteur(Creer<TInterlocuteur>(0x100, nullptr, TDocumentDom(), false));
  a->SetInterlocuteurConnecte(interlocuteur.get());
  EXPECT_TRUE(a->Verrouille());
  EXPECT_EQ(notices_, u"V"_qs);
  a->SetInterlocuteurConnecte(nullptr);
  EXPECT_FALSE(a->Verrouille());
  EXPECT_EQ(notices_, u"VD"_qs);
  // Unlocking by disconnection does not start the countdown.
  EXPECT_FALSE(v->Controleur()->EstActif());
  // A connected interlocutor holds itself until it is disconnected.
  interlocuteur->SetConnecte(false);
}

// The active entity is forgotten when it goes; a lock without an active
// entity is not locked.
TEST_F(Verrouillage, EntiteActiveDetruite) {
  const IPtr<TVerrouillageAdminAS> v = Verrou();
  {
    // Deliberately not added to Serveurs, so that the end of the block destroys the model. It is
    // locked from its creation, as the check below shows.
    IPtr<test::TModeleVerrouEssai> a = test::ModeleVerrouEssai(u"A"_qs, &journal_);
    gestion_->Activer(a.get());
    EXPECT_TRUE(v->EstVerrouille());
  }
  EXPECT_EQ(v->EntiteActive(), nullptr);
  EXPECT_FALSE(v->EstVerrouille());
  // There is no entity left to lock, yet one V is expected by the end.
  v->SetVerrouille(true);
  EXPECT_EQ(notices_, u"V"_qs);
}

}  // namespace
}  // namespace orvane
