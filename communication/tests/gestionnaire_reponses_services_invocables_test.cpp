/*
 * Drives the manager of pending replies through its life cycle: adding a subscriber yields a
 * number, a reply or an exception sent to that number reaches the subscriber, and an end call
 * closes the exchange. The subscribers write into one shared journal, which the tests compare with
 * the exact calls expected, so that a missing, extra or misplaced call shows. The fixture holds
 * the manager by a counted reference, beside a raw pointer that is valid only while that reference
 * is kept.
 */
#include "communication/services/gestionnaire_reponses_services_invocables.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <functional>
#include <limits>
#include <memory>

namespace orvane {
namespace {

// A subscriber that writes each call as "nom:event" in a shared journal.
class TAbonneJournal : public TObjetInterfacable, public IAbonneReponseServiceInvocable {
 public:
  TAbonneJournal(QString nom, QStringList* journal)
      : TObjetInterfacable(true), nom_(std::move(nom)), journal_(journal) {}
  void SurReponse(int32_t indiceMethode, IInterface*, const QByteArray& octets, int32_t autorisations) override {
    *journal_
        << u"%1:reponse %2 %3 %4"_qs.arg(nom_).arg(indiceMethode).arg(QString::fromLatin1(octets)).arg(autorisations);
  }
  // The parameter owns the exception, so its message must be copied into the journal here: the
  // object is freed when the call ends.
  void SurException(std::unique_ptr<Exception> exception) override {
    *journal_ << u"%1:exception %2"_qs.arg(nom_, exception->Message());
  }
  void Terminer(bool lever, const QString& message) override {
    *journal_ << u"%1:terminer %2 %3"_qs.arg(nom_).arg(lever).arg(message);
    // The hook runs after the line is written, so a hook that throws still leaves its call in the
    // journal.
    if (surTerminer) surTerminer();
  }
  std::function<void()> surTerminer;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IAbonneReponseServiceInvocable>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  QString nom_;
  QStringList* journal_;
};

class GestionnaireReponses : public testing::Test {
 protected:
  // Where a test passes the result straight to Ajouter, this reference is a temporary, and only
  // the manager's own reference keeps the subscriber alive afterwards.
  IPtr<TAbonneJournal> Abonne(const QString& nom) { return IPtr<TAbonneJournal>(Creer<TAbonneJournal>(nom, &journal)); }

  // Declared before the manager's reference and so destroyed after it: subscribers hold a plain
  // pointer to this list.
  QStringList journal;
  TGestionnaireReponsesServicesInvocables* gestionnaire = Creer<TGestionnaireReponsesServicesInvocables>();
  IPtr<IGestionnaireReponsesServicesInvocables> garde{gestionnaire};
};

TEST_F(GestionnaireReponses, LesNumerosCommencentAUnEtRepartentAUnApresLeMaximum) {
  EXPECT_EQ(gestionnaire->Ajouter(Abonne(u"a"_qs).get()), 1);
  EXPECT_EQ(gestionnaire->Ajouter(Abonne(u"b"_qs).get()), 2);
  // The next number is the last one plus one: from max - 1 it is max, the highest an int32_t can
  // hold.
  gestionnaire->SetDernierNumero(std::numeric_limits<int32_t>::max() - 1);
  EXPECT_EQ(gestionnaire->Ajouter(Abonne(u"c"_qs).get()), std::numeric_limits<int32_t>::max());
  // 1 and 2 still wait: the numbering passes over them rather than failing.
  EXPECT_EQ(gestionnaire->Ajouter(Abonne(u"d"_qs).get()), 3);
  gestionnaire->Repondre(1, -1, nullptr, "r", 0);
  // The final reply above freed number 1, while 2, 3 and the maximum still wait. Numbering that
  // starts over from the maximum therefore finds 1 at once.
  gestionnaire->SetDernierNumero(std::numeric_limits<int32_t>::max());
  EXPECT_EQ(gestionnaire->Ajouter(Abonne(u"e"_qs).get()), 1);
  EXPECT_EQ(journal, QStringList({u"a:reponse -1 r 0"_qs, u"a:terminer 0 "_qs}));
}

TEST_F(GestionnaireReponses, UneReponseFinaleTermineLEchangeUneSecondeEstIgnoree) {
  const int32_t n = gestionnaire->Ajouter(Abonne(u"a"_qs).get());
  // Method index -1 marks a final reply: the subscriber receives it, is then ended without
  // raising, and its number is forgotten.
  gestionnaire->Repondre(n, -1, nullptr, "un", 8);
  gestionnaire->Repondre(n, -1, nullptr, "deux", 8);
  gestionnaire->RepondreException(n, std::make_unique<Exception>(u"tard"_qs));
  EXPECT_EQ(journal, QStringList({u"a:reponse -1 un 8"_qs, u"a:terminer 0 "_qs}));
  EXPECT_TRUE(gestionnaire->EstVide());
}

TEST_F(GestionnaireReponses, UnAbonneDeCallbackRecoitTousSesAppelsJusquASaFin) {
  const int32_t n = gestionnaire->Ajouter(Abonne(u"cb"_qs).get());
  // Indexes from 0 up leave the subscriber waiting for more calls. The flags 0x100000 show in the
  // journal in decimal, as 1048576.
  for (const int32_t methode : {0, 3, 3}) gestionnaire->Repondre(n, methode, nullptr, "p", 0x100000);
  EXPECT_FALSE(gestionnaire->EstVide());
  gestionnaire->Interrompre(n, false, {});
  gestionnaire->Repondre(n, 1, nullptr, "orphelin", 0);
  EXPECT_EQ(journal, QStringList({u"cb:reponse 0 p 1048576"_qs, u"cb:reponse 3 p 1048576"_qs,
                                  u"cb:reponse 3 p 1048576"_qs, u"cb:terminer 0 "_qs}));
  EXPECT_TRUE(gestionnaire->EstVide());
}

TEST_F(GestionnaireReponses, UneExceptionAtteintSonAbonneEtUneOrphelineEstLiberee) {
  const int32_t n = gestionnaire->Ajouter(Abonne(u"a"_qs).get());
  gestionnaire->RepondreException(n, std::make_unique<Exception>(u"refus"_qs));
  // No subscriber any more: the exception is freed (ASan would see a leak).
  gestionnaire->RepondreException(n, std::make_unique<Exception>(u"orpheline"_qs));
  gestionnaire->RepondreException(999, std::make_unique<Exception>(u"inconnue"_qs));
  EXPECT_EQ(journal, QStringList({u"a:exception refus"_qs, u"a:terminer 0 "_qs}));
}

TEST_F(GestionnaireReponses, InterrompreToutTermineChaqueAbonneMemeQuandLUnLeve) {
  gestionnaire->Interrompre(0, true, u"rien"_qs);  // empty: nothing happens
  const IPtr<TAbonneJournal> a = Abonne(u"a"_qs);
  const IPtr<TAbonneJournal> b = Abonne(u"b"_qs);
  gestionnaire->Ajouter(a.get());
  gestionnaire->Ajouter(b.get());
  // The exception thrown while a ends must not keep b from being ended; it comes out of
  // Interrompre only afterwards.
  a->surTerminer = [] { throw Exception(u"échec"_qs); };
  // A subscriber added while the others end stays pending.
  b->surTerminer = [this] { gestionnaire->Ajouter(Abonne(u"c"_qs).get()); };
  EXPECT_THROW(gestionnaire->Interrompre(0, true, u"fermé"_qs), Exception);
  EXPECT_EQ(journal, QStringList({u"a:terminer 1 fermé"_qs, u"b:terminer 1 fermé"_qs}));
  EXPECT_FALSE(gestionnaire->EstVide());
  journal.clear();
  // a and b took 1 and 2, so c, added during the interruption, waits under 3.
  gestionnaire->Interrompre(3, true, u"x"_qs);
  EXPECT_EQ(journal, QStringList{u"c:terminer 1 x"_qs});
  EXPECT_TRUE(gestionnaire->EstVide());
}

TEST_F(GestionnaireReponses, DetruireLeGestionnaireRelacheLesAbonnesSansLesTerminer) {
  const IPtr<TAbonneJournal> a = Abonne(u"a"_qs);
  gestionnaire->Ajouter(a.get());
  EXPECT_EQ(a->RefCount(), 2);
  // Drops the last counted reference to the manager, so the raw pointer must not be used from here
  // on.
  garde = nullptr;
  EXPECT_EQ(a->RefCount(), 1);
  EXPECT_TRUE(journal.isEmpty());
}

}  // namespace
}  // namespace orvane
