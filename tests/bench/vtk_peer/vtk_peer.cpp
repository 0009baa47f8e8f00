// vtk_peer.cpp -- VTK's flying edges on the program's field, for the benchmark

#include "tests/bench/vtk_peer/vtk_peer.h"

#include <vtkFlyingEdges3D.h>
#include <vtkFloatArray.h>
#include <vtkImageData.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkSMPTools.h>
#include <vtkSmartPointer.h>

#include <vector>

#include "iso/lattice.h"
#include "tests/reference/reference_engine.h"

namespace {

// One image per prepared frame, indexed by the f that VtkPeerContour takes.
std::vector<vtkSmartPointer<vtkImageData>> Images;
// Null until VtkPeerPrepare has run, which VtkPeerTriangles checks for.
vtkSmartPointer<vtkFlyingEdges3D> Contour;

}  // namespace

void VtkPeerPrepare(int32_t Size, int Frames, int32_t (*TimeOf)(int64_t))
{
    // Holds VTK's parallel loops to one thread.
    vtkSMPTools::Initialize(1);
    Images.clear();
    const int Points = Size + 1;
    // The lattice spans -1 to 1 on each axis: Size 25 gives 26 points, 0.08 apart.
    const double h = 2.0 / Size;
    for (int f = 0; f < Frames; f++) {
        // Leaves this frame's field in the shared Grid, which the next pass overwrites, so the
        // values are copied out below.
        RunProgramFrame({Size, TimeOf(f), true, true});
        vtkSmartPointer<vtkFloatArray> Values = vtkSmartPointer<vtkFloatArray>::New();
        Values->SetName("Value");
        Values->SetNumberOfTuples(static_cast<vtkIdType>(Points) * Points * Points);
        // VTK's x index runs fastest, as k does in Grid: x here is k.
        vtkIdType n = 0;
        // Value (i, j, k) lands at index (i * Points + j) * Points + k, the order the image
        // expects.
        for (int i = 0; i <= Size; i++)
            for (int j = 0; j <= Size; j++)
                for (int k = 0; k <= Size; k++) Values->SetValue(n++, Grid[i][j][k].Value);
        vtkSmartPointer<vtkImageData> Image = vtkSmartPointer<vtkImageData>::New();
        Image->SetDimensions(Points, Points, Points);
        Image->SetOrigin(-1.0, -1.0, -1.0);
        Image->SetSpacing(h, h, h);
        Image->GetPointData()->SetScalars(Values);
        Images.push_back(Image);
    }
    Contour = vtkSmartPointer<vtkFlyingEdges3D>::New();
    Contour->SetValue(0, IsoLevel);
    Contour->ComputeNormalsOn();
    // Normals are the only extra output asked for; gradients, scalars and interpolated attributes
    // would add work to the timed contour.
    Contour->ComputeGradientsOff();
    Contour->ComputeScalarsOff();
    Contour->InterpolateAttributesOff();
}

int64_t VtkPeerContour(int f)
{
    Contour->SetInputData(Images[static_cast<size_t>(f)]);
    // Update runs the filter again only if its input or settings have changed; switching to
    // another frame's image is such a change.
    Contour->Update();
    return Contour->GetOutput()->GetNumberOfPoints();
}

double VtkPeerTriangles() { return Contour ? static_cast<double>(Contour->GetOutput()->GetNumberOfPolys()) : 0.0; }
