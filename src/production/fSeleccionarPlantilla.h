#pragma once
// The template picker: the list of every template, one of which the user chooses. ElegirPlantilla opens the
// list of dmVRX03, shows the window modally and hands back the chosen template's id.
#include "platform/ui/Dialog.h"
#include "platform/ui/Grid.h"

#include <cstdint>

class TfrmSeleccionarPlantilla : public ui::Form {
    Q_OBJECT
public:
    // Binds to dtsListaPlantillas of dmVRX03, which must exist.
    explicit TfrmSeleccionarPlantilla(QWidget* AOwner = nullptr);
    ~TfrmSeleccionarPlantilla() override;

    // "Seleccionar" is enabled when the list holds a template, decided once as the window shows.
    void FormShow();
    // A double click on a row chooses it, as "Seleccionar" does (nothing while that button is disabled).
    void grdPlantillasDBTVDblClick();

    QWidget* grdPlantillas;
    ui::DBTableView* grdPlantillasDBTV;
    ui::GridColumn* grdPlantillasDBTVid_plantilla;
    ui::GridColumn* grdPlantillasDBTVUID;
    ui::GridColumn* grdPlantillasDBTVFecha;
    ui::GridColumn* grdPlantillasDBTVDescripcion;
    ui::GridColumn* grdPlantillasDBTVCosto;
    ui::GridColumn* grdPlantillasDBTVTotal;
    ui::GridColumn* grdPlantillasDBTVNotas;
    ui::Button* btnSeleccionar;
    ui::Button* btnCancelar;
};

class TdmVRX03;

// The id of the template the list's current record holds (the row focused in the picker), whole.
int64_t PlantillaElegida(TdmVRX03& dm);

// Reopens the template list, lets the user choose and, when the window closes with a positive result, writes
// the id of the focused template to *AID and returns true; otherwise *AID is left alone. The id comes back
// whole (64 bits).
bool ElegirPlantilla(int64_t* AID);
