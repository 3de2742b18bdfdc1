// The fixture of the session tests: a manager over a recording notifier,
// with fake identity instantiators and fillers. The journal names a session
// by its user identifier ("app" for the application session, "-" for nil).
#pragma once

#include "application/identite/information_application_programme.h"
#include "foundation/base/objet_interfacable.h"
#include "sessions/gestion_sessions_utilisateurs.h"
#include "sessions/qui.h"
#include "sessions/session_courante.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace orvane::test::sessions {

inline QString NomSession(ISessionUtilisateur* session) {
  if (!session) return u"-"_qs;
  if (session->GetGenre() == GS_Applicative) return u"app"_qs;
  return QString::number(session->GetParametres().IdentUtilisateur);
}

// Writes every session notification in the journal.
class TAbonneSessions : public TObjetInterfacable, public INotifSession {
 public:
  explicit TAbonneSessions(QStringList* journal) : TObjetInterfacable(true), FJournal(journal) {}
  void NouvelleSession(ISessionUtilisateur* session) override {
    FJournal->append(u"nouvelle "_qs + NomSession(session));
  }
  void ChangementSessionCourante(ISessionUtilisateur* session, int32_t niveau) override {
    FJournal->append(u"courante "_qs + NomSession(session) + u'/' + QString::number(niveau));
  }
  void FermetureSession(ISessionUtilisateur* session) override {
    FJournal->append(u"fermeture "_qs + NomSession(session));
  }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<INotifSession>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  QStringList* FJournal;
};

// An identity that counts its cache emptyings and says when it is freed.
class TQuiEssai : public TQuiAdminServeur {
 public:
  TQuiEssai(uint32_t ident, int* liberations) : TQuiAdminServeur(ident), FLiberations(liberations) {}
  ~TQuiEssai() override {
    if (FLiberations) ++*FLiberations;
  }
  void ViderCaches() override { ++vidages; }
  int vidages = 0;

 private:
  int* FLiberations;
};

// Accepts the kinds of its mask (bit n for kind n) and builds a TQuiEssai.
class TInstanciateurEssai : public TObjetInterfacable, public IInstanciateurQui {
 public:
  explicit TInstanciateurEssai(uint8_t genres, int* liberations = nullptr)
      : TObjetInterfacable(true), FGenres(genres), FLiberations(liberations) {}
  bool Accepte(TypeGenreSession genre, const TGUID&, int64_t, uint8_t, uint32_t) override {
    return (FGenres & BitGenreSession(genre)) != 0;
  }
  TQui* Instancier(TypeGenreSession, const TGUID&, int64_t, uint8_t, uint32_t ident) override {
    return Creer<TQuiEssai>(ident, FLiberations);
  }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IInstanciateurQui>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  uint8_t FGenres;
  int* FLiberations;
};

// A filler whose answers the test sets; it writes "rempli <session>" in the journal.
class TRemplisseurEssai : public TObjetInterfacable, public IRemplisseurSessionUtilisateur {
 public:
  explicit TRemplisseurEssai(QStringList* journal, QString nom = u"rempli"_qs)
      : TObjetInterfacable(true), FJournal(journal), FNom(std::move(nom)) {}
  bool Concerne(ISessionUtilisateur*) override { return concerne; }
  bool EstPret() override { return pret; }
  void Remplir(ISessionUtilisateur* session) override {
    if (echec) throw Exception(u"échec du remplissage"_qs);
    FJournal->append(FNom + u' ' + NomSession(session));
  }
  bool concerne = true;
  bool pret = true;
  bool echec = false;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IRemplisseurSessionUtilisateur>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  QStringList* FJournal;
  QString FNom;
};

// What a session manager is made over: the application's identity, the
// current-session holder and the two notifiers.
struct ObjetsGestionSessions {
  // A manager over these objects, without caches nor disconnections.
  IPtr<TGestionSessionsUtilisateurs> NouvelleGestion() const {
    return IPtr<TGestionSessionsUtilisateurs>(
        Creer<TGestionSessionsUtilisateurs>(identite.get(), courante.get(), notifieur.get(), impact.get(),
                                            std::vector<IPtr<IAbonneGestionCachesSessions>>{}, nullptr, nullptr));
  }

  IPtr<IInformationApplication> identite{Creer<TInformationApplication>(
      u"VELMO"_qs, POV_VELMO, GAI_AdminServeurDonnees, TypeVersion{2024, 0, 3, 1}, win64, FRANCE, SEN_Aucune)};
  IPtr<IAccesseurLectureEcritureSessionCourante> courante = CreerGestionSessionCourante();
  IPtr<INotifieurChangementSession> notifieur{Creer<TNotifieurChangementSession>()};
  IPtr<INotifieurEventImpactantSession> impact{Creer<TNotifieurEventImpactantSession>()};
};

// A GUID whose last byte is n.
inline TGUID Id(uint8_t n) {
  TGUID g;
  g.D1 = 0x5E551000u;
  g.D4[7] = n;
  return g;
}

}  // namespace orvane::test::sessions
