/*
 * Writes one article table to a formatter and reads it back, and takes single creations,
 * modifications and deletions through the table to their persistence. In both directions the
 * header phase sets the record count that the content phase relies on, so it has to run first. A
 * row passes between table and stream through one field serialiser, which is prepared before each
 * row. A fault confined to one record comes back as an IErreur and the loop goes on, while one
 * that puts the stream's position or count in doubt is raised. Enciphered rows held in memory are
 * deciphered in batches ahead of the loop that reads them.
 */
#include "tables/net_xi.h"

#include "serialisation/formatters/formateur_binaire.h"
#include "tables/exceptions_net.h"

#include <QBuffer>
#include <QIODevice>
#include <QScopeGuard>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <exception>
#include <memory>

namespace orvane {

namespace {

QString MessageDe(const std::exception& e) {
  // The library's Exception carries its text as a QString; the what() of other exceptions is read
  // as UTF-8.
  if (const auto* ex = dynamic_cast<const Exception*>(&e)) return ex->Message();
  return QString::fromUtf8(e.what());
}

// Appends r to the record's result, which becomes r when it has none yet.
void Ajouter(IPtr<IErreur>& resultat, const IPtr<IErreur>& r) {
  if (!r) return;
  // The first error is itself the head of the result, so later ones are added to that same object.
  if (!resultat)
    resultat = r;
  else
    resultat->AjouterResultat(r.get());
}

IPtr<IErreur> Erreur(const QString& texte) { return Creer<TErreur>(texte); }

// Records whose enciphered rows are deciphered ahead together, at most.
constexpr int32_t cEnregistrementsAnticipes = 4096;

void EcrireEntier32(std::array<uint8_t, 8>& octets, size_t debut, uint32_t valeur) {
  // Lowest byte first whatever the machine's order: 300 (0x12C) gives 2C 01 00 00.
  for (size_t i = 0; i < 4; ++i) octets[debut + i] = static_cast<uint8_t>(valeur >> (8 * i));
}

uint32_t LireEntier32(const std::array<uint8_t, 8>& octets, size_t debut) {
  uint32_t valeur = 0;
  // The cast comes before the shift because a uint8_t promotes to a signed int, where a byte of
  // 0x80 or more shifted by 24 would reach the sign bit.
  for (size_t i = 0; i < 4; ++i) valeur |= static_cast<uint32_t>(octets[debut + i]) << (8 * i);
  return valeur;
}

// Runs the read, a failure of the stream becoming EExceptionLectureFichier.
template <class F>
auto LectureFlux(F&& lire) {
  try {
    // A file-reading exception passes through unchanged; another standard one keeps only its
    // message, so callers have a single type to catch for a failed stream.
    return lire();
  } catch (const EExceptionLectureFichier&) {
    throw;
  } catch (const std::exception& e) {
    throw EExceptionLectureFichier(MessageDe(e));
  }
}

// A row buffer of the table, value-initialised, given back at the end of a scope.
struct TamponLigne {
  TCustomXi* table;
  void* contenu;
  explicit TamponLigne(TCustomXi* t) : table(t), contenu(t->AllouerContenuTmp(true)) {}
  ~TamponLigne() { table->LibererContenuTmp(contenu, true); }
  // A copy would give the same buffer back twice.
  TamponLigne(const TamponLigne&) = delete;
  TamponLigne& operator=(const TamponLigne&) = delete;
};

}  // namespace

// --- TActionPostLectureArticle ---

IPtr<IErreur> TActionPostLectureArticle::DoExecuter(Cardinal numeroArticle) {
  if (!FActif) return nullptr;
  // An exception here becomes an error of this article alone, so a failing action stops neither
  // the other actions nor the rest of the table.
  try {
    return Executer(numeroArticle);
  } catch (const std::exception& e) {
    return Erreur(SExceptionActionPostLecture.Charger() + u' ' + MessageDe(e));
  }
}

// --- TNetXi ---

TNetXi::TNetXi(bool liberationAuto, TObject* owner, TBaseXi* base, TXiClientServeur_* table, const QString& nom,
               INotificationModificationXi* notificateur, const TypeVersion& version, int32_t tailleLigne, bool option,
               const TypeInfosArticle& infosArticle)
    : TCustomNetTable(liberationAuto, owner, nom, version, infosArticle),
      FTable(table),
      FBase(base),
      FNotificateur(notificateur),
      FArticlesParBloc(std::max(16384 / (std::max(tailleLigne, 0) + 4), 1)),
      FOption(option) {
  // Without an IInfosNetBase the table takes this object as its front by default.
  if (FTable && (!FInfosNetBase || FInfosNetBase->PersistanceParNetXi())) FTable->SetPersistance(this);
}

TNetXi::~TNetXi() {
  // The table is still used here, so it must outlive this object. A front installed since by
  // someone else is left in place.
  if (FTable && FTable->GetPersistance() == static_cast<IPersistanceXi*>(this)) FTable->SetPersistance(nullptr);
  for (TActionPostLectureArticle* action : FActionsPostLecture) action->Free();
  FActionsPostLecture.clear();
}

bool TNetXi::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IPersistanceXi>(this, iid, objet) || TCustomNetTable::GetInterface(iid, objet);
}

int64_t TNetXi::Position(IFormatter* formateur) const {
  if (!FTraceur) return 0;
  QIODevice* flux = formateur->GetFlux();
  return flux ? flux->pos() : 0;
}

QString TNetXi::TexteArticleInexistant() const { return Format(SArticleInexistantNetXi, {FNom, ClassName()}); }

// --- Writing ---

IPtr<IErreur> TNetXi::EcrireEntete(IFormatter* formateur) {
  int32_t nombre = 0;
  if (FTable && FEnvoiPartiel) {
    // Only the identifiers that still designate an article are written, so
    // the reader finds as many records as announced.
    for (const Cardinal ident : FEnsembleEnvoiPartiel)
      if (FTable->NumeroDeIdent(ident) != 0) ++nombre;
  } else if (FTable) {
    nombre = FTable->NombreArticles();
  }
  // Kept for EcrireContenu, which checks the records it writes against it, and for the tracer's
  // count.
  FNombreArticlesEntete = nombre;
  // Two 32-bit words: with 300 as last identifier and 2 records the bytes are 2C 01 00 00 02 00 00
  // 00.
  std::array<uint8_t, 8> octets{};
  EcrireEntier32(octets, 0, FTable ? FTable->DernierIdent() : 0);
  EcrireEntier32(octets, 4, static_cast<uint32_t>(nombre));
  formateur->EcrireBrut(octets.data(), static_cast<int64_t>(octets.size()));
  return nullptr;
}

IPtr<IErreur> TNetXi::EcrireContenu(IFormatter* formateur) {
  if (!formateur || !FTable) return nullptr;
  const TPositionDifferee differee(formateur);
  IPtr<IErreur> erreur;
  // Counts the records opened, including those that hold only the not-written marker, since the
  // header announced them too. Its value before the increment is the record's rank.
  int32_t ecrits = 0;
  const auto ecrire = [&](Cardinal numero) {
    const IPtr<IErreur> e = EcrireEnregistrement(formateur, numero, ecrits);
    AjouterResultatDansErreur(e.get(), erreur, SErreurEcritureDonneesTable, {FNom});
    ++ecrits;
  };
  if (FEnvoiPartiel) {
    for (const Cardinal ident : FEnsembleEnvoiPartiel)
      if (const Cardinal numero = FTable->NumeroDeIdent(ident)) ecrire(numero);
  } else {
    for (const Cardinal numero : FTable->NumerosOrdreIdent()) ecrire(numero);
    // The header is already in the stream with its count; a different number of records would make
    // the reader stop short or run past the table's end.
    if (ecrits != FNombreArticlesEntete) throw EExceptionEcritureFichier(SErreurNombreArticlesEcrits.Charger());
  }
  return erreur;
}

IPtr<IErreur> TNetXi::EcrireEnregistrement(IFormatter* formateur, Cardinal numero, int32_t rang) {
  const void* contenu = FTable->Contenu(numero);
  if (!contenu) {
    // The marker takes the place of the missing article, so the stream still holds as many records
    // as the header says.
    formateur->EcrireCardinal(cMarqueurArticleNonEcrit);
    IPtr<ITraceurArticleNonEcrit> traceur;
    if (FBase && FBase->Extensions().TryGetExtension(traceur)) {
      try {
        traceur->ArticleNonEcrit(FTable, numero);
      } catch (...) {
        // The tracer's failure changes nothing.
      }
    }
    return Erreur(SDemandeEcritureArticleInexistant.Charger());
  }
  IPtr<IErreur> erreur;
  bool ecrit = true;
  // Whatever can fail for this article alone is done before its marker is written, while the
  // record can still be turned into a not-written one. An error merely returned by
  // TransmettreContenu is reported, but the row is written all the same.
  try {
    if (TXiClientServeur_::EstIdentLocal(FTable->IdentDeContenu(contenu)))
      throw EExceptionSerialisationArticle(SArticleLocalPour.Charger() + FTable->ClassName());
    SerialiseurChamps()->Preparer(DefinitionLigne());
    erreur = TransmettreContenu(contenu);
  } catch (const EExceptionSerialisationArticle& e) {
    ecrit = false;
    erreur = Erreur(e.Message());
  } catch (const std::exception& e) {
    ecrit = false;
    erreur = Erreur(SExceptionEgal.Charger() + MessageDe(e));
  }
  const int64_t debut = Position(formateur);
  formateur->EcrireCardinal(ecrit ? cMarqueurArticle : cMarqueurArticleNonEcrit);
  if (ecrit) {
    try {
      EcrireLigne(formateur);
    } catch (const std::exception& e) {
      // The marker already promises a row and part of it may be in the stream, so the failure can
      // no longer be kept to this record.
      throw EExceptionEcritureFichier(MessageDe(e));
    }
  }
  if (FTraceur) {
    if (ecrit)
      FTraceur->ArticleTraite(this, debut, Position(formateur), FTable->IdentDeContenu(contenu), rang,
                              FNombreArticlesEntete);
    else
      FTraceur->ArticleNonEcrit(this, numero);
  }
  return erreur;
}

// --- Reading ---

IPtr<IErreur> TNetXi::LireEntete(IFormatter* formateur) {
  std::array<uint8_t, 8> octets{};
  LectureFlux([&] {
    formateur->LireBrut(octets.data(), static_cast<int64_t>(octets.size()));
    return 0;
  });
  const Cardinal dernierIdent = LireEntier32(octets, 0);
  // A count of 0x80000000 or more turns negative here and is refused below.
  const auto nombre = static_cast<int32_t>(LireEntier32(octets, 4));
  // Every record takes at least its marker: a count that the bytes left
  // cannot hold is refused before anything is read.
  QIODevice* flux = formateur->GetFlux();
  // The product is made in 64 bits so that a huge count cannot overflow. With 36 bytes left, 9
  // records pass and 10 (40 bytes) do not. A sequential stream has no known size, so the test is
  // skipped for it.
  const bool tropGrand = flux && !flux->isSequential() && int64_t{nombre} * 4 > flux->size() - flux->pos();
  if (nombre < 0 || tropGrand) throw EExceptionLectureFichier(Format(SNombreArticlesIncorrect, {nombre}));
  if (FTable && FTable->NombreArticles() > 0 && nombre > 0)
    throw EExceptionLectureFichier(SLectureTableContenantArticles.Charger());
  // Set only once the header is accepted; TraiterLigneLue raises it again if a record carries a
  // higher identifier.
  if (FTable) FTable->DefinirDernierIdent(dernierIdent);
  FNombreArticlesEntete = nombre;
  return nullptr;
}

IPtr<IErreur> TNetXi::LireContenu(IFormatter* formateur) {
  if (!formateur || !FTable) return nullptr;
  const TPositionDifferee differee(formateur);
  // A destructor does this so that the rows deciphered ahead are also dropped when a record raises
  // in the middle of the loop.
  struct Oublier {
    TNetXi* net;
    ~Oublier() { net->OublierLignesDechiffrees(); }
  } oublier{this};
  // The records as one run of additions: an order may place the rows
  // coming in its own order together at the end.
  const TLotModificationsXi lot(FTable);
  IPtr<IErreur> erreur;
  // 0 makes the first pass of the loop look ahead; for plain rows the full count means it never
  // does.
  int32_t finAnticipee = FInfosArticle.PersistanceChiffree ? 0 : FNombreArticlesEntete;
  // One row buffer for every record, value-initialised again after each.
  const TamponLigne tampon(FTable);
  for (int32_t rang = 0; rang < FNombreArticlesEntete; ++rang) {
    if (rang >= finAnticipee) {
      const int32_t anticipes =
          AnticiperEnregistrements(formateur, std::min(FNombreArticlesEntete - rang, cEnregistrementsAnticipes));
      // With 10000 well-formed records, batches start at ranks 0, 4096 and 8192, the last of 1808.
      // An answer of 0 moves the end to the full count: no further attempt is made and the
      // remaining rows are deciphered as they are read.
      finAnticipee = anticipes > 0 ? rang + anticipes : FNombreArticlesEntete;
    }
    const IPtr<IErreur> e = LireEnregistrement(formateur, rang, tampon.contenu);
    // Past the limit an error is dropped, but its record has been read and the loop goes on.
    if (e && (!erreur || erreur->GetNombreResultats() < cMaxErreursArticles))
      AjouterResultatDansErreur(e.get(), erreur, SLireDonneeErreurChargement, {FNom});
  }
  return erreur;
}

int32_t TNetXi::AnticiperEnregistrements(IFormatter* formateur, int32_t nombre) {
  // The scan below knows only the binary layout, so another formatter gets no look-ahead.
  if (!Interroger<IBinaryFormatter>(formateur)) return 0;
  auto* memoire = qobject_cast<QBuffer*>(formateur->GetFlux());
  // In text mode the device translates line ends as it reads, so its raw bytes would not match
  // what the formatter receives.
  if (!memoire || !(memoire->openMode() & QIODevice::ReadOnly) || (memoire->openMode() & QIODevice::Text)) return 0;
  // The records as they are written: the marker, then the enciphered row
  // as its length and bytes. The first that does not look so ends the
  // scan; its reading gives the error.
  const QByteArray& octets = memoire->data();
  // A cursor of its own: the stream does not move, and the records are still read from where it
  // stands.
  qsizetype position = memoire->pos();
  const auto mot = [&octets, &position](uint32_t& valeur) {
    if (octets.size() - position < 4) return false;
    valeur = qFromLittleEndian<uint32_t>(octets.constData() + position);
    position += 4;
    return true;
  };
  std::vector<QByteArrayView> chiffres;
  chiffres.reserve(static_cast<size_t>(nombre));
  int32_t anticipes = 0;
  // Records of a 32-byte row, a not-written marker and a 16-byte row end at offsets 40, 44 and 68:
  // three records covered, two rows to decipher. A break leaves the faulty record uncounted.
  for (uint32_t marqueur = 0; anticipes < nombre && mot(marqueur); ++anticipes) {
    // Where a record lies depends on the length before it: the bytes ahead
    // are asked for early.
    __builtin_prefetch(octets.constData() + std::min<qsizetype>(position + 512, octets.size()));
    // It has no row but is still covered; continue goes through the increment.
    if (marqueur == cMarqueurArticleNonEcrit) continue;
    uint32_t longueur = 0;
    // The length is compared with the bytes left, not added to the position first, so one too
    // large cannot lead outside the buffer.
    if (marqueur != cMarqueurArticle || !mot(longueur) || longueur > static_cast<uint64_t>(octets.size() - position))
      break;
    // A view into the buffer's own bytes, valid only while that buffer is left unchanged.
    chiffres.emplace_back(octets.constData() + position, static_cast<qsizetype>(longueur));
    position += static_cast<qsizetype>(longueur);
  }
  // A batch of not-written records alone has nothing to decipher, yet its count is returned so
  // that LireContenu looks ahead again after it.
  if (chiffres.empty()) {
    OublierLignesDechiffrees();
    return anticipes;
  }
  return DechiffrerLignesSuivantes(formateur, chiffres) ? anticipes : 0;
}

IPtr<IErreur> TNetXi::LireEnregistrement(IFormatter* formateur, int32_t rang, void* contenu) {
  // Runs on every way out, exceptions included, because the caller hands the same buffer to the
  // next record.
  const auto reinitialiser = qScopeGuard([this, contenu] { FTable->FinaliserContenu(contenu); });
  const int64_t debut = Position(formateur);
  const uint32_t marqueur = LectureFlux([&] { return formateur->LireCardinal(); });
  if (marqueur == cMarqueurArticleNonEcrit) {
    if (FTraceur) FTraceur->ArticleNonEcrit(this, 0);
    if (FInfosNetBase) FInfosNetBase->SignalerEvenement(cEvenementArticleNonEcritLu, this);
    // The marker is the whole record, so the stream already stands at the next one and an ordinary
    // error is enough.
    return Erreur(Format(SArticleNonEcrit, {FNom}));
  }
  // Without the expected marker the start of the next record is unknown, so the reading cannot go
  // on.
  if (marqueur != cMarqueurArticle) throw EExceptionLectureFichier(Format(SCanaryArticleNonVerifie, {FNom}));
  // A row that fails to be read or deciphered ends the table's reading, unlike one whose content
  // is refused later.
  LectureFlux([&] {
    SerialiseurChamps()->Preparer(DefinitionLigne());
    LireLigne(formateur);
    return 0;
  });
  // The row's bytes are consumed by now, so an article refused here does not shift the records
  // after it. Other exceptions go on to the caller.
  try {
    return TraiterLigneLue(contenu, rang, debut, Position(formateur));
  } catch (const EExceptionDeserialisationArticle& e) {
    return Erreur(e.Message());
  }
}

IPtr<IErreur> TNetXi::TraiterLigneLue(void* contenu, int32_t rang, int64_t positionDebut, int64_t positionFin) {
  FTable->InitialiserContenu(contenu);
  // Before RemplirContenu, so that an action activated while the row is being filled is still
  // active when DoExecuter is called.
  for (TActionPostLectureArticle* action : FActionsPostLecture) action->Init();
  const IPtr<IErreur> erreurLigne = RemplirContenu(contenu);
  const Cardinal ident = FTable->IdentDeContenu(contenu);
  if (FTraceur) FTraceur->ArticleTraite(this, positionDebut, positionFin, ident, rang, FNombreArticlesEntete);
  // Tested ahead of the identifier and creation checks, so a dropped record adds no error of its
  // own; the tracer has been told of it already.
  if (erreurLigne && Interroger<IErreurArticleIgnore>(erreurLigne)) return nullptr;
  IPtr<IErreur> resultat = erreurLigne;
  if (ident == 0) {
    Ajouter(resultat, Erreur(Format(SLireArticleIdentZero, {FNom})));
    return resultat;
  }
  // Keeps the last identifier at or above those read, since CreerArticle issues the next one from
  // it: a header of 10 and a record of 12 make the next creation 13.
  if (ident > FTable->DernierIdent()) FTable->DefinirDernierIdent(ident);
  // The row buffer is reset after each record: its content moves into the article.
  Cardinal numero = FTable->AjouterArticleDeplace(contenu);
  // One second try, and only when the refusing hook says it has corrected the content.
  if (numero == 0 && FTable->HookRefus() && FTable->HookRefus()->CorrigerContenu(contenu))
    numero = FTable->AjouterArticleDeplace(contenu);
  if (numero == 0) {
    const THookXi* hook = FTable->HookRefus();
    Ajouter(resultat, Erreur(Format(SLireArticleErreurCreation, {FNom, hook ? hook->ToString() : QString()})));
    return resultat;
  }
  // The pattern's arguments (a copy of the name) are made only for an error.
  const auto ajouterConversion = [&](const IPtr<IErreur>& e) {
    if (e) AjouterResultatDansErreur(e.get(), resultat, SLireArticleErreurConvertion, {FNom});
  };
  ajouterConversion(ApresLectureArticle(numero));
  // The article is in the table from here on: errors of these steps are reported without removing
  // it, and one action's error does not keep the next from running.
  for (TActionPostLectureArticle* action : FActionsPostLecture) ajouterConversion(action->DoExecuter(numero));
  return resultat;
}

IPtr<IErreur> TNetXi::ControlePostLecture(IFormatter* /*formateur*/) {
  if (FBase && FTable)
    FBase->TraiterApresLecture(FTable->ClassType(), FInfosNetBase ? FInfosNetBase->OptionApresLecture() : false);
  IPtr<IErreur> resultat;
  if (!FConvertisseurs) return resultat;
  const auto it = FConvertisseurs->constFind(FNom);
  if (it == FConvertisseurs->constEnd()) return resultat;
  IPtr<IErreur> erreurs;
  // An error returned by one converter does not stop the next; they are grouped first, then placed
  // under a heading with the table's name.
  for (const IPtr<IConvertisseurPostTable>& convertisseur : *it)
    AjouterResultatDansErreur(convertisseur->Convertir(this).get(), erreurs, SErreurs, {});
  AjouterResultatDansErreur(erreurs.get(), resultat, SErreurConvertisseursPostTable, {FNom});
  return resultat;
}

// --- Persistence front ---

void TNetXi::Refuser(TResultatBaseOperationTable* resultat) {
  // Takes hold of the result before it is used; it is let go as the exception raised by Relever
  // leaves this method.
  const IPtr<IResultat> r(resultat);
  resultat->SetNetXi(this);
  const std::unique_ptr<EResultat> exception = r->CreerException();
  exception->Relever();
  std::terminate();  // Relever raises
}

Cardinal TNetXi::CreerArticle(void* ligne) {
  // Only proposed at this point. With 41 as last identifier the row gets 42, and a refusal leaves
  // 41, so that the next attempt gets 42 again.
  const Cardinal ident = FTable->DernierIdent() + 1;
  FTable->DefinirIdent(ligne, ident);
  AvantCreation(ligne);
  const Cardinal numero = FTable->AjouterArticle(ligne);
  if (numero == 0) {
    auto* r = Creer<TResultatBaseCreationImpossible>();
    // The hook's text is given only when the status says that the addition was refused, not for
    // another cause of failure.
    if (FTable->Statut() == cStatutAjoutRefuse && FTable->HookRefus()) r->SetInfos(FTable->HookRefus()->ToString());
    Refuser(r);
  }
  FTable->DefinirDernierIdent(ident);
  PersisterCreation(numero);
  if (FNotificateur) FNotificateur->TableModifiee(this);
  ApresCreation(numero);
  // The caller's row is read back last, so it shows the article as the table and the hooks have
  // left it.
  FTable->LireArticle(numero, ligne);
  return numero;
}

void TNetXi::ModifierArticle(Cardinal numero, void* ligne) {
  AvantModification(numero, ligne);
  if (!FTable->ModifierArticle(numero, ligne)) {
    auto* r = Creer<TResultatBaseModificationImpossible>();
    if (FTable->Statut() == cStatutModificationRefusee && FTable->HookRefus())
      r->SetInfos(FTable->HookRefus()->ToString());
    Refuser(r);
  }
  // Reached only when the table has accepted the change, since Refuser does not return.
  PersisterModification(numero);
  if (FNotificateur) FNotificateur->TableModifiee(this);
  ApresModification(numero);
  FTable->LireArticle(numero, ligne);
}

void TNetXi::SupprimerArticles(std::span<const Cardinal> numeros) {
  AvantSuppression(numeros);
  // Unlike the other two operations, this one persists before it touches the table, so the numbers
  // still designate their articles in PersisterSuppression.
  PersisterSuppression(numeros);
  if (!FTable->SupprimerArticles(numeros)) Refuser(Creer<TResultatBaseSuppressionImpossible>());
  if (FNotificateur) FNotificateur->TableModifiee(this);
  // The articles are gone from the table by now, so this hook cannot read their content through
  // the numbers.
  ApresSuppression(numeros);
}

}  // namespace orvane
