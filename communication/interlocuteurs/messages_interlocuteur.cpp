/*
 * Turns requests, answers, intermediary data and signals, routing records and exceptions into byte
 * arrays and back, and passes delivered messages to a receiver. Fixed-layout bodies are a
 * little-endian header followed by blocks whose lengths it states; routing records and exceptions
 * go through the binary formatter over a buffer. Each writer has a reader that must take the same
 * fields in the same order, so the two change together. Large blocks travel by move, so that one
 * array can serve as both body and block. The only state kept here is the process-wide set of
 * caps, consulted while a routing record is read.
 */
#include "communication/interlocuteurs/messages_interlocuteur.h"

#include "communication/interlocuteurs/interlocuteur.h"
#include "communication/canaux/trames_messages.h"
#include "foundation/base/octets_guid.h"
#include "serialisation/formatters/formateur_binaire.h"
#include "serialisation/formatters/textes_formateurs.h"

#include <QBuffer>
#include <QtEndian>

#include <cstring>
#include <limits>
#include <utility>

namespace orvane {

namespace {

// Block lengths travel as signed 32-bit integers, so this is the largest one a header can state.
constexpr qsizetype kLongueurBlocMax = std::numeric_limits<int32_t>::max();

// Built with the default caps at the first use; Courantes and Definir both reach this one
// instance.
TLimitesMessagesInterlocuteur& Limites() {
  static TLimitesMessagesInterlocuteur limites;
  return limites;
}

// Must run before a size is narrowed to 32 bits: a block of 2^31 bytes would otherwise be
// announced with a negative length, which the readers refuse.
void VerifierBloc(const QByteArray& bloc) {
  if (bloc.size() > kLongueurBlocMax) throw Exception(SElementsTropGrands, {2});
}

void AjouterEntier(QByteArray& corps, int32_t valeur) {
  char octets[4];
  qToLittleEndian(valeur, octets);
  corps.append(octets, 4);
}

// Checks no bounds: the caller must already know that four bytes exist at the position. The
// position needs no alignment, which matters for the length at offset 1 of an answer.
int32_t EntierA(const QByteArray& corps, qsizetype position) {
  return qFromLittleEndian<int32_t>(corps.constData() + position);
}

// Needs 16 readable bytes at the position; the readers compare the body with its fixed size first.
TGUID GuidA(const QByteArray& corps, qsizetype position) { return LireOctetsGuid(corps.constData() + position); }

// The n bytes at position debut: the body's own storage, its ends cut off,
// when it is held alone (else a copy, as mid makes).
QByteArray Partie(QByteArray corps, qsizetype debut, qsizetype n) {
  // A body that someone else still shares must stay intact, so it is copied from. Callers
  // therefore move their array in; passing a plain copy would always end here.
  if (!corps.isDetached()) return corps.mid(debut, n);
  // The tail goes first, while debut + n still counts from the original start. For a request with
  // 10 parameter bytes and 3 annex bytes, 41 bytes are cut to 38, then the 28 header bytes are
  // removed.
  corps.truncate(debut + n);
  corps.remove(0, debut);
  return corps;
}

// The header, the bytes, then the end: the bytes' own array when it is held
// alone with room for the header before them (the header copied there by
// fixed-size moves), else a new one.
template <qsizetype N>
QByteArray AvecEntete(const char (&entete)[N], QByteArray octets, QByteArrayView fin = {}) {
  // N comes from the array type, so the room asked for always matches the header copied.
  if (char* debut = PlaceDevant(octets, N)) {
    std::memcpy(debut, entete, N);
    // Appending may reallocate the array and leave debut dangling, hence only after the header has
    // been copied.
    if (!fin.isEmpty()) octets.append(fin);
    return octets;
  }
  QByteArray corps;
  corps.reserve(N + octets.size() + fin.size());
  corps.append(entete, N);
  corps.append(octets);
  corps.append(fin);
  return corps;
}

[[noreturn]] void FormatIncorrect(const TexteRessource& texte) { throw EExceptionSerialisable(texte); }

[[noreturn]] void InfoRoutageIncorrecte() { throw EExceptionMauvaisFormatInfoRoutage(SInfoRoutageFormatIncorrect); }

// A count read from the record: refused when negative, beyond the cap, or
// beyond what the rest of the body can hold at taillePlancher bytes per item.
int32_t LireCompte(TBinaryFormatter& f, const QBuffer& flux, int32_t plafond, int64_t taillePlancher) {
  // The product is computed in 64 bits and cannot overflow. With 100 bytes left and a floor of 92,
  // a count of 1 passes and a count of 2 (184) is refused, before the caller sizes a vector to it.
  const int32_t compte = f.LireInteger();
  const int64_t restants = flux.size() - flux.pos();
  if (compte < 0 || compte > plafond || compte * taillePlancher > restants) InfoRoutageIncorrecte();
  return compte;
}

// The fewest bytes an entry and a step take: four GUIDs, the functions, an
// empty block, a GUID and a count; an empty name and a Boolean.
constexpr int64_t kTailleMinEntree = 4 * 16 + 4 + 4 + 16 + 4;
// Both floors must follow the layout in EcrireInfoRoutage. One set too high would refuse valid
// records; the GUID that only some steps carry is left out for that reason.
constexpr int64_t kTailleMinEtape = 4 + 1;

}  // namespace

// An error answer can be rebuilt as one of these classes only once they are registered, so this
// has to precede the first exchange.
void DeclarerMetaInfosInterlocuteur() {
  ERoutageImpossible::DeclarerMetaInfoClasse();
  ERoutageImpossibleSilencieux::DeclarerMetaInfoClasse();
  EInterruptionAttenteReponse::DeclarerMetaInfoClasse();
}

const TLimitesMessagesInterlocuteur& TLimitesMessagesInterlocuteur::Courantes() { return Limites(); }

// Replaces all the caps at once; to change a single one, start from a copy of Courantes().
void TLimitesMessagesInterlocuteur::Definir(const TLimitesMessagesInterlocuteur& limites) { Limites() = limites; }

QByteArray EcrireCorpsRequete(const TGUID& guidService, int32_t indiceMethode, QByteArray parametres,
                              const QByteArray& donneesAnnexes) {
  // Each block is checked separately, as each has its own length field; their sum may exceed 32
  // bits.
  VerifierBloc(parametres);
  VerifierBloc(donneesAnnexes);
  char entete[kTailleEnteteRequete];
  EcrireOctetsGuid(guidService, entete);
  // Layout: GUID at 0, method index at 16, parameter length at 20, annex length at 24, then the
  // two blocks. The lengths are taken here because parametres is moved away below.
  qToLittleEndian(indiceMethode, entete + 16);
  qToLittleEndian(static_cast<int32_t>(parametres.size()), entete + 20);
  qToLittleEndian(static_cast<int32_t>(donneesAnnexes.size()), entete + 24);
  return AvecEntete(entete, std::move(parametres), donneesAnnexes);
}

QByteArray EcrireCorpsReponse(uint8_t erreur, QByteArray donnees) {
  VerifierBloc(donnees);
  char entete[kTailleEnteteReponse];
  // The error byte comes first and the length follows at offset 1. A result of 3 bytes gives 00 03
  // 00 00 00 and then the data, 8 bytes in all.
  entete[0] = static_cast<char>(erreur);
  qToLittleEndian(static_cast<int32_t>(donnees.size()), entete + 1);
  return AvecEntete(entete, std::move(donnees));
}

QByteArray EcrireCorpsDonneesIntermediaire(const TGUID& idRelais, const QByteArray& donnees) {
  VerifierBloc(donnees);
  QByteArray corps;
  // The data are only borrowed here, so they are copied into a new array, reserved at its final
  // size.
  corps.reserve(kTailleEnteteDonneesIntermediaire + donnees.size());
  corps.append(idRelais.ToBytes());
  AjouterEntier(corps, static_cast<int32_t>(donnees.size()));
  corps.append(donnees);
  return corps;
}

QByteArray EcrireCorpsSignalIntermediaire(const TGUID& idRelais) { return idRelais.ToBytes(); }

QByteArray EcrireInfoRoutage(const TypeInfoInterlocuteursConnectesPortableEtDeclarant& info) {
  QBuffer flux;
  flux.open(QIODevice::ReadWrite);
  {
    TBinaryFormatter& f = *Creer<TBinaryFormatter>(&flux);
    // Holds the formatter for the length of the block; f is a plain reference into it and must not
    // be used beyond.
    const IPtr<IBinaryFormatter> garde(&f);
    // The current version is written whatever info.Version holds, since the fields below follow
    // that layout.
    f.EcrireInteger(TypeInfoInterlocuteursConnectesPortableEtDeclarant::VersionCourante);
    f.EcrireGUID(info.IdInterlocuteurDeclarant);
    f.EcrireInteger(static_cast<int32_t>(info.Interlocuteurs.size()));
    for (const TypeInfoInterlocuteurConnectePortable& e : info.Interlocuteurs) {
      f.EcrireGUID(e.Identifiant);
      f.EcrireGUID(e.IdCible);
      f.EcrireGUID(e.IdInterlocuteurOrig);
      f.EcrireGUID(e.IdInterlocuteurDeclarant);
      f.EcrireInteger(e.Fonctions);
      f.EcrireOctets(e.InfoAttachee);
      f.EcrireGUID(e.IdIsolation);
      f.EcrireInteger(static_cast<int32_t>(e.InfoItineraire.size()));
      for (const TypeInfoEtapeItineraire& etape : e.InfoItineraire) {
        f.EcrireChaine(etape.Nom);
        f.EcrireBooleen(etape.EstInterlocuteur);
        // The GUID is present only when the Boolean just before it is true; the reader relies on
        // that Boolean to know whether to read one.
        if (etape.EstInterlocuteur) f.EcrireGUID(etape.IDInterlocuteur);
      }
    }
  }
  // The bytes are taken once the block above has released the formatter.
  return flux.data();
}

TypeCorpsRequete LireCorpsRequete(QByteArray corps) {
  if (corps.size() < kTailleEnteteRequete) FormatIncorrect(SRequeteFormatIncorrect);
  // Widened to 64 bits so that two lengths near 2^31 cannot overflow when added. The sum must
  // equal the body's size exactly, so extra bytes are refused as well as missing ones.
  const int64_t p = EntierA(corps, 20);
  const int64_t a = EntierA(corps, 24);
  if (p < 0 || a < 0 || corps.size() != kTailleEnteteRequete + p + a) FormatIncorrect(SRequeteFormatIncorrect);
  TypeCorpsRequete r;
  r.GuidService = GuidA(corps, 0);
  r.IndiceMethode = EntierA(corps, 16);
  // Copied out before the body is moved into Partie, which may cut off these very bytes. The copy
  // has its own storage, so the body can still count as held alone.
  r.DonneesAnnexes = corps.mid(static_cast<qsizetype>(kTailleEnteteRequete + p));
  r.Parametres = Partie(std::move(corps), kTailleEnteteRequete, static_cast<qsizetype>(p));
  return r;
}

TypeCorpsReponse LireCorpsReponse(QByteArray corps) {
  if (corps.size() < kTailleEnteteReponse) FormatIncorrect(SReponseFormatIncorrect);
  const int64_t l = EntierA(corps, 1);
  if (l < 0 || corps.size() != kTailleEnteteReponse + l) FormatIncorrect(SReponseFormatIncorrect);
  // Read before the move, as the body is empty or altered afterwards.
  const auto erreur = static_cast<uint8_t>(corps.at(0));
  return {erreur, Partie(std::move(corps), kTailleEnteteReponse, static_cast<qsizetype>(l))};
}

TypeCorpsDonneesIntermediaire LireCorpsDonneesIntermediaire(QByteArray corps) {
  if (corps.size() < kTailleEnteteDonneesIntermediaire) FormatIncorrect(SReponseFormatIncorrect);
  const int64_t l = EntierA(corps, 16);
  if (l < 0 || corps.size() != kTailleEnteteDonneesIntermediaire + l) FormatIncorrect(SReponseFormatIncorrect);
  // Taken while the body is still whole; Partie removes these 16 bytes.
  const TGUID idRelais = GuidA(corps, 0);
  return {idRelais, Partie(std::move(corps), kTailleEnteteDonneesIntermediaire, static_cast<qsizetype>(l))};
}

TGUID LireCorpsSignalIntermediaire(const QByteArray& corps) {
  if (corps.size() != kTailleSignalIntermediaire) FormatIncorrect(SReponseFormatIncorrect);
  return GuidA(corps, 0);
}

TypeInfoInterlocuteursConnectesPortableEtDeclarant LireInfoRoutage(const QByteArray& corps) {
  QBuffer flux;
  flux.setData(corps);
  flux.open(QIODevice::ReadOnly);
  TBinaryFormatter& f = *Creer<TBinaryFormatter>(&flux);
  const IPtr<IBinaryFormatter> garde(&f);
  const TLimitesMessagesInterlocuteur& limites = Limites();

  TypeInfoInterlocuteursConnectesPortableEtDeclarant info;
  info.Version = f.LireInteger();
  // Checked before any other field, because the rest can only be interpreted under the known
  // layout.
  if (info.Version != TypeInfoInterlocuteursConnectesPortableEtDeclarant::VersionCourante) InfoRoutageIncorrecte();
  info.IdInterlocuteurDeclarant = f.LireGUID();
  const int32_t n = LireCompte(f, flux, limites.EntreesParDeclaration, kTailleMinEntree);
  // The count has been bounded by the cap and by the remaining bytes, so this allocation stays in
  // proportion to the message.
  info.Interlocuteurs.resize(static_cast<size_t>(n));
  for (TypeInfoInterlocuteurConnectePortable& e : info.Interlocuteurs) {
    e.Identifiant = f.LireGUID();
    e.IdCible = f.LireGUID();
    e.IdInterlocuteurOrig = f.LireGUID();
    e.IdInterlocuteurDeclarant = f.LireGUID();
    e.Fonctions = f.LireInteger();
    e.InfoAttachee = f.LireOctets();
    // With the default cap of 256, a document of 262144 bytes passes and one of 262145 is refused.
    // The cap is widened before the multiplication.
    if (e.InfoAttachee.size() > qsizetype{limites.KiloOctetsInfoAttachee} * 1024) InfoRoutageIncorrecte();
    e.IdIsolation = f.LireGUID();
    const int32_t m = LireCompte(f, flux, limites.EtapesParItineraire, kTailleMinEtape);
    e.InfoItineraire.resize(static_cast<size_t>(m));
    for (TypeInfoEtapeItineraire& etape : e.InfoItineraire) {
      etape.Nom = f.LireChaine();
      etape.EstInterlocuteur = f.LireBooleen();
      // Otherwise the field keeps its default and no byte is consumed, mirroring the writer.
      if (etape.EstInterlocuteur) etape.IDInterlocuteur = f.LireGUID();
    }
  }
  return info;
}

QByteArray SerialiserExceptionReponse(const std::exception& exception, IInterface* contexteSerialisation) {
  QBuffer flux;
  flux.open(QIODevice::ReadWrite);
  {
    const IPtr<IBinaryFormatter> f(Creer<TBinaryFormatter>(&flux));
    // The context is set before the object is written, so that it is available throughout
    // serialisation; the reader does the same with its own.
    f->SetContexte(contexteSerialisation);
    EcrireExceptionSerialisable(f.get(), exception, TFSTout::Classe());
  }
  return flux.data();
}

std::unique_ptr<EExceptionSerialisable> DeserialiserExceptionReponse(const QByteArray& donnees,
                                                                     IInterface* contexteSerialisation) {
  // Declared before the formatter that reads from it, hence destroyed after it.
  QBuffer flux;
  flux.setData(donnees);
  flux.open(QIODevice::ReadOnly);
  const IPtr<IBinaryFormatter> f(Creer<TBinaryFormatter>(&flux));
  f->SetContexte(contexteSerialisation);
  // Uses the same format class as the writer; the two calls must stay in agreement.
  return LireExceptionSerialisable(f.get(), TFSTout::Classe());
}

void LireMessageInterlocuteur(TDestinataireMessagesInterlocuteur& destinataire, IIntermediaire* soi,
                              IIntermediaire* emetteur, const TGUID& source, const TGUID& cible, int32_t numero,
                              int32_t autorisations, QByteArray corps) {
  // The order of these tests decides the kind when several bits are set: with both the request and
  // answer bits, the message is handled as a request.
  if (autorisations & AutorisationDeclaration) {
    const auto info = LireInfoRoutage(corps);
    // The declarant comes from the record itself and may differ from the source of the message.
    destinataire.TraiterDeclaration(emetteur, source, info.IdInterlocuteurDeclarant, info.Interlocuteurs);
  } else if (autorisations & AutorisationRetrait) {
    const auto info = LireInfoRoutage(corps);
    destinataire.TraiterRetrait(emetteur, source, info.IdInterlocuteurDeclarant, info.Interlocuteurs);
  } else if (autorisations & AutorisationSonde) {
    // The body of a probe is not looked at.
    destinataire.TraiterSonde(emetteur, source, cible, autorisations);
  } else if (autorisations & AutorisationRequete) {
    // A routing failure goes back at once through the emitter.
    const auto repondreEchec = [&](const ERoutageImpossible& e) {
      const QByteArray reponse = EcrireCorpsReponse(1, destinataire.SerialiserExceptionReponse(e));
      // Target and source are swapped so the answer travels back, and the number is kept so the
      // caller can match it to its exchange. The other flags are carried over unchanged.
      emetteur->TransmettreMessage(soi, cible, source, numero,
                                   (autorisations & ~AutorisationRequete) | AutorisationReponse, reponse);
    };
    // Asked before the body is decoded, so a refused request gets its routing answer even if its
    // body is malformed.
    if (!destinataire.AdmettreSource(emetteur, source, numero, false)) {
      repondreEchec(ERoutageImpossibleSilencieux(SRoutageImpossibleDepuis, {source.ToString()}));
      return;
    }
    // Outside the try block: a format error propagates to the caller of this function and sends no
    // answer.
    const TypeCorpsRequete r = LireCorpsRequete(std::move(corps));
    try {
      destinataire.TraiterRequete(source, cible, numero,
                                  (autorisations & ~AutorisationRequete) | AutorisationRoutageSilencieux, r.GuidService,
                                  r.IndiceMethode, r.Parametres, r.DonneesAnnexes);
    } catch (const ERoutageImpossible& e) {
      // Caught by reference, so a silent routing failure is serialised as its own class rather
      // than as its base.
      repondreEchec(e);
    }
  } else if (autorisations & AutorisationReponse) {
    const TypeCorpsReponse r = LireCorpsReponse(std::move(corps));
    // The answer is decoded first because admission depends on its error byte: only an error
    // answer may come from a source without a route.
    if (!destinataire.AdmettreSource(emetteur, source, numero, r.Erreur != 0)) return;
    destinataire.TraiterReponse(source, cible, numero, autorisations & ~AutorisationReponse, r.Erreur, r.Donnees);
  } else if ((autorisations & (AutorisationDonneesIntermediaire | AutorisationSignalIntermediaire)) &&
             !destinataire.AdmettreSource(emetteur, source, numero, false)) {
    // Reached only on refusal. An admitted message makes the combined condition false and goes on
    // to one of the two branches below.
    return;
  } else if (autorisations & AutorisationDonneesIntermediaire) {
    const TypeCorpsDonneesIntermediaire d = LireCorpsDonneesIntermediaire(std::move(corps));
    destinataire.TraiterDonneesIntermediaire(source, cible, d.IdRelais, d.Donnees);
  } else if (autorisations & AutorisationSignalIntermediaire) {
    destinataire.TraiterSignalIntermediaire(source, cible, LireCorpsSignalIntermediaire(corps));
  } else {
    FormatIncorrect(SRequeteFormatIncorrect);
  }
}

}  // namespace orvane
