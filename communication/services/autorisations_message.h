// The flag word of a message between interlocutors (its Autorisations): one
// 32-bit word, written as is into the envelope and carried as int32_t. A
// call's word is at once the one its service's declared options are ORed
// into, the one its intermediary enciphers it by, and the one its annex data
// are written and read with (IGestionDonneesAnnexes): every bit named here or
// beside a reader of that word is a bit of this one word, and two names of
// one value are one bit seen by two readers. Values are wire values.
//
//   const int32_t mot = MotAutorisations(TAutorisation::Requete | TAutorisation::ChiffrementCleFixe);
//   if (DrapeauxAutorisations(mot).testFlag(TAutorisation::ChiffrementCleFixe)) ...
#pragma once

#include <QFlags>

#include <cstdint>

namespace orvane {

enum class TAutorisation : int32_t {
  // What the interlocutors read.
  Declaration = 0x00000001,
  Retrait = 0x00000002,
  Requete = 0x00000004,
  Reponse = 0x00000008,
  Notification = 0x00000010,
  ARetourner = 0x00000040,
  MessageRoutage = 0x00000100,
  RoutageSilencieux = 0x00001000,
  NotificationReservee = 0x00002000,
  Sonde = 0x00004000,
  SansReponse = 0x00080000,
  GestionnaireReponses = 0x00100000,
  DonneesIntermediaire = 0x00200000,
  SignalIntermediaire = 0x00400000,
  // What the intermediary reads.
  PerteAdmise = 0x00000002,
  ChiffrementCleFixe = 0x00000100,
  FermetureNegociee = 0x00400000,
  SecretConnexion = 0x00800000,
  // What the invocation of a service reads.
  SansLectureDonneesAnnexes = 0x00008000,
  AppelCallback = 0x00100000,
  NonInterruptible = 0x40000000,
};
Q_DECLARE_FLAGS(TAutorisations, TAutorisation)
Q_DECLARE_OPERATORS_FOR_FLAGS(TAutorisations)

// Withdrawals may be lost: a channel that closes takes its routes with it.
static_assert(TAutorisation::PerteAdmise == TAutorisation::Retrait);
// Routing messages travel under the fixed key, and the negotiated close is a signal of the intermediaries.
static_assert(TAutorisation::ChiffrementCleFixe == TAutorisation::MessageRoutage);
static_assert(TAutorisation::FermetureNegociee == TAutorisation::SignalIntermediaire);
// A call on a callback object goes to the pending-response manager of its target.
static_assert(TAutorisation::AppelCallback == TAutorisation::GestionnaireReponses);

// The word as it travels, and back.
constexpr int32_t MotAutorisations(TAutorisations drapeaux) { return drapeaux.toInt(); }
constexpr TAutorisations DrapeauxAutorisations(int32_t mot) { return TAutorisations::fromInt(mot); }

}  // namespace orvane
